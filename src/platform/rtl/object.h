#pragma once
// TObject: the root of every class that is handed to an event as its sender.
// TNotifyEvent: the plain event of the framework, called with the object that
// fired it; an empty function means "no handler".
#include <functional>

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    TObject(TObject&&) = delete;
    TObject& operator=(TObject&&) = delete;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
