#pragma once
// TFiler: what a class's DefineProperties sees of the component streaming.
// A writer or reader of form data gives each object a filer, with the
// ancestor the object is compared with (null when there is none); the object
// defines its extra binary properties on it. A writing filer calls WriteData
// when HasData is true; a reading filer calls ReadData when the stored data
// holds the property.
#include <functional>

#include "platform/rtl/streams.h"
#include "platform/rtl/string_types.h"

class TPersistent;

class TFiler {
public:
    using TStreamProc = std::function<void(TStream& Stream)>;

    explicit TFiler(const TPersistent* Ancestor = nullptr) : FAncestor(Ancestor) {}
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;
    virtual ~TFiler() = default;

    const TPersistent* Ancestor() const { return FAncestor; }
    virtual void DefineBinaryProperty(const WideString& Name, const TStreamProc& ReadData,
                                      const TStreamProc& WriteData, bool HasData) = 0;

private:
    const TPersistent* FAncestor;
};
