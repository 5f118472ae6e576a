#pragma once
// SmartPtr<T>: the library's owning pointer, shared through one counter
// record (`Compteur`) that holds the object and the number of SmartPtr values
// sharing it. The last holder to let go deletes the object. An empty SmartPtr
// owns and allocates nothing. There is no weak reference, no custom deleter
// and no way to give up ownership without deleting.
//
// A raw pointer is handed over by building a SmartPtr from it; a SmartPtr is
// emptied by assigning an empty one. Counts are plain integers: one thread.
#include <cstdint>

template <typename T> class SmartPtr {
public:
    struct Compteur {
        Compteur(T* target, int32_t initial) : object(target), count(initial) {}
        Compteur(const Compteur&) = delete;
        Compteur& operator=(const Compteur&) = delete;
        ~Compteur() { delete object; }
        T* object;
        int32_t count;
    };

    SmartPtr() = default;
    explicit SmartPtr(T* object) : FCompteur(Share(object)) {}
    SmartPtr(const SmartPtr& other) : FCompteur(other.FCompteur) {
        if (FCompteur) ++FCompteur->count;
    }
    ~SmartPtr() { Release(FCompteur); }

    // The target takes the other's record before it lets its own go, so an
    // object that holds the other SmartPtr may be the one deleted.
    SmartPtr& operator=(const SmartPtr& other) {
        if (this == &other || FCompteur == other.FCompteur) return *this;
        Compteur* previous = FCompteur;
        FCompteur = other.FCompteur;
        if (FCompteur) ++FCompteur->count;
        Release(previous);
        return *this;
    }

    T* get() const { return FCompteur ? FCompteur->object : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    static Compteur* Share(T* object) {
        if (!object) return nullptr;
        try {
            return new Compteur(object, 1);
        } catch (...) {
            delete object;
            throw;
        }
    }

    static void Release(Compteur* compteur) {
        if (compteur && --compteur->count == 0) delete compteur;
    }

    Compteur* FCompteur = nullptr;
};
