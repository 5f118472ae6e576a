#pragma once
// TRemapTransformation: the reverse mapping read from a vector map. The map
// covers MappingRect of the destination; each of its vectors, times Scaling,
// displaces the point, and the result is scaled from the map's grid onto
// SrcRect. It has no bounds of its own and no forward form.
#include "raster/transformation.h"
#include "raster/vector_map.h"

class TRemapTransformation : public TTransformation {
public:
    // A 1 x 1 map, scaling (1, 1).
    TRemapTransformation();
    WideString ClassName() const override { return u"TRemapTransformation"; }
    // Raises "SrcRect is empty!" or "MappingRect is empty!". A map narrower
    // or lower than two cells has no grid to scale by: every point is then
    // left as it was.
    void PrepareTransform() override;
    void ReverseTransformInt(int DstX, int DstY, int& SrcX, int& SrcY) override;
    void ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY) override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    bool HasTransformedBounds() const override { return false; }
    TRect GetTransformedBounds(const TFloatRect& ASrcRect) override;
    using TTransformation::GetTransformedBounds;

    TVectorMap& VectorMap() { return FVectorMap; }
    void Scale(float Sx, float Sy);
    TFloatPoint Scaling() const { return FScalingFloat; }
    TFloatPoint Offset() const { return FOffset; }
    void SetOffset(const TFloatPoint& Value);
    const TFloatRect& MappingRect() const { return FMappingRect; }
    void SetMappingRect(const TFloatRect& Value);

private:
    TVectorMap FVectorMap;
    TFixedPoint FScalingFixed{65536, 65536};
    TFloatPoint FScalingFloat{1, 1};
    TFixedPoint FCombinedScalingFixed;
    TFloatPoint FCombinedScalingFloat;
    TFixedPoint FSrcTranslationFixed, FSrcScaleFixed, FDstTranslationFixed, FDstScaleFixed;
    TFloatPoint FSrcTranslationFloat, FSrcScaleFloat, FDstTranslationFloat, FDstScaleFloat;
    TFloatPoint FOffset;
    TFixedPoint FOffsetFixed;
    TPoint FOffsetInt{0, 0};
    TFloatRect FMappingRect;
    bool FNoImage = false;
};
