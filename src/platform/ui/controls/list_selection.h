#pragma once
// IListSelection: what the list-control actions work on. A list control
// answers it: its items, their selection, deleting them and copying the
// selected ones to another list control.
class TControl;

class IListSelection {
public:
    virtual int ItemCount() const = 0;
    virtual bool ItemSelected(int index) const = 0;
    virtual void SelectItem(int index, bool selected) = 0;
    // Whether several items may be selected at once.
    virtual bool SelectsMany() const = 0;
    virtual void DeleteItem(int index) = 0;
    // Adds the selected items to another list control.
    virtual void CopySelectionTo(TControl& destination) = 0;

protected:
    ~IListSelection() = default;
};
