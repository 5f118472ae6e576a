#pragma once
// The one item model behind the wide combo and list boxes: the control keeps
// its items (text, object, selected state) in its own store, and
// TUcItemStrings is the wide list the forms read and write them through.
// Replacing, exchanging and moving items keep each item's object and
// selected state with it; a text read or an item changed outside the list
// raises EStringListError "Indice de liste hors limites (%d)", an item put
// outside 0 .. count raises EOutOfResources "Impossible d'insérer une ligne".
#include "platform/rtl/object.h"
#include "unicode/text/uc_string_list.h"

// Where a list control keeps its items. Inserting and deleting shift the
// selected states with their items.
class IUcItemStore {
public:
    virtual int ItemCount() const = 0;
    virtual WideString ItemText(int index) const = 0;
    virtual TObject* ItemData(int index) const = 0;
    virtual void SetItemData(int index, TObject* object) = 0;
    virtual bool ItemSelected(int index) const = 0;
    virtual void SetItemSelected(int index, bool selected) = 0;
    virtual void InsertItemAt(int index, const WideString& text, TObject* object) = 0;
    virtual void DeleteItemAt(int index) = 0;
    virtual void ClearItemsAll() = 0;

protected:
    ~IUcItemStore() = default;
};

class TUcItemStrings : public TUcStrings {
public:
    explicit TUcItemStrings(IUcItemStore& store) : FStore(store) {}
    WideString ClassName() const override { return u"TUcItemStrings"; }

    WideString Get(int index) const override;
    int GetCount() const override { return FStore.ItemCount(); }
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    // Keeps the item's object and selected state.
    void Put(int index, const WideString& s) override;
    int Add(const WideString& s) override { return AddObject(s, nullptr); }
    int AddObject(const WideString& s, void* object) override;
    void Insert(int index, const WideString& s) override { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const WideString& s, void* object) override;
    void Delete(int index) override;
    void Clear() override { FStore.ClearItemsAll(); }
    // Texts, objects and selected states change places.
    void Exchange(int index1, int index2) override;
    // The item goes to newIndex with its object and selected state.
    void Move(int curIndex, int newIndex) override;

protected:
    IUcItemStore& Store() const { return FStore; }
    void CheckIndex(int index) const;

private:
    IUcItemStore& FStore;
};
