#pragma once
// TVectorMap: a grid of 16.16 displacement vectors sized like a bitmap, vector
// (x, y) at index x + y x Width. Read plainly, with bilinear interpolation,
// written plainly or by bilinear splatting, merged from another map, and kept
// in Photoshop mesh files (".msh", little-endian: a 24-byte header with the
// magic "yfqLhseM", then float pairs in pixels). Forms ending in S check the
// position (reads outside answer (0, 0), writes outside do nothing); the
// others trust the caller, except that a splat never writes outside the map.
#include <functional>
#include <vector>

#include "raster/color32.h"
#include "raster/notifiable.h"

using TVectorCombineEvent =
    std::function<void(const TFixedPoint& F, const TFixedPoint& P, TFixedPoint& B)>;
enum TVectorCombineMode { vcmAdd, vcmReplace, vcmCustom };

class TVectorMap : public TCustomMap {
public:
    WideString ClassName() const override { return u"TVectorMap"; }
    bool Empty() const override { return FWidth == 0 || FHeight == 0 || FVectors.empty(); }
    // Every vector := (0, 0), without a change signal.
    void Clear();
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
    TFixedPoint* GetVectors() { return FVectors.empty() ? nullptr : FVectors.data(); }
    // The rows and columns that hold non-zero vectors, right and bottom
    // exclusive; (0, 0, 0, 0) when every vector is zero.
    TRect GetTrimmedBounds() const;

    TFixedPoint GetFixedVector(int X, int Y) const { return FVectors[Index(X, Y)]; }
    TFixedPoint GetFixedVectorS(int X, int Y) const;
    TFloatPoint GetFloatVector(int X, int Y) const { return FloatPoint(GetFixedVector(X, Y)); }
    TFloatPoint GetFloatVectorS(int X, int Y) const { return FloatPoint(GetFixedVectorS(X, Y)); }
    // Bilinear, the neighbours past the last column and row clamped to it;
    // (0, 0) when the point's cell is outside the map.
    TFixedPoint GetFixedVectorX(TFixed X, TFixed Y) const;
    // Bilinear, neighbours outside the map counting as (0, 0).
    TFixedPoint GetFixedVectorXS(TFixed X, TFixed Y) const;
    TFloatPoint GetFloatVectorF(float X, float Y) const;
    TFloatPoint GetFloatVectorFS(float X, float Y) const;

    void SetFixedVector(int X, int Y, const TFixedPoint& V) { FVectors[Index(X, Y)] = V; }
    void SetFixedVectorS(int X, int Y, const TFixedPoint& V);
    void SetFloatVector(int X, int Y, const TFloatPoint& V);
    void SetFloatVectorS(int X, int Y, const TFloatPoint& V);
    // Splats V onto the four cells around the point: each cell c := w x c +
    // (1 - w) x V by its bilinear weight w.
    void SetFixedVectorX(TFixed X, TFixed Y, const TFixedPoint& V);
    void SetFixedVectorXS(TFixed X, TFixed Y, const TFixedPoint& V);
    void SetFloatVectorF(float X, float Y, const TFloatPoint& V);
    void SetFloatVectorFS(float X, float Y, const TFloatPoint& V);

    // Combines SrcRect of Src into this map at (DstLeft, DstTop) by Src's
    // VectorCombineMode, each vector with the source vector under it. Raises
    // "Src is empty!" / "Base is empty!".
    void Merge(int DstLeft, int DstTop, const TVectorMap& Src, TRect SrcRect);
    // Raises "File not found!", "Bad format - Photoshop .msh expected!", or
    // EReadError when the file holds fewer vectors than its header announces;
    // the map is unchanged by a failed load.
    void LoadFromFile(const WideString& FileName);
    // Writes through a temporary file renamed over the destination; the map
    // itself is never touched.
    void SaveToFile(const WideString& FileName) const;

    TVectorCombineMode VectorCombineMode() const { return FVectorCombineMode; }
    void SetVectorCombineMode(TVectorCombineMode Value);
    TVectorCombineEvent OnVectorCombine;

protected:
    void ChangeSize(int& Width, int& Height, int NewWidth, int NewHeight) override;

private:
    size_t Index(int X, int Y) const { return size_t(X) + size_t(Y) * size_t(FWidth); }
    bool Inside(int X, int Y) const { return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight; }
    std::vector<TFixedPoint> FVectors;
    TVectorCombineMode FVectorCombineMode = vcmAdd;
};
