#pragma once

#include <cstddef>
#include <utility>

namespace pel::com {

class Dispatch;

// Reference counting of Dispatch objects (see Ref).
void intrusiveAddRef(const Dispatch* object) noexcept;
void intrusiveRelease(const Dispatch* object) noexcept;

// An owning pointer to a reference-counted object such as Dispatch. Copying adds
// a reference, destruction drops one; the object deletes itself when its last
// reference goes. The counting goes through the free functions
// intrusiveAddRef(p) and intrusiveRelease(p) found next to the object's class,
// so that a Ref can be held where the class is only declared.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p)
        : p_(p)
    {
        if (p_)
            intrusiveAddRef(p_);
    }
    Ref(const Ref& o)
        : Ref(o.p_)
    {
    }
    Ref(Ref&& o) noexcept
        : p_(std::exchange(o.p_, nullptr))
    {
    }
    template <class U>
    Ref(const Ref<U>& o)
        : Ref(o.get())
    {
    }
    ~Ref()
    {
        if (p_)
            intrusiveRelease(p_);
    }

    Ref& operator=(Ref o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

    // The same object seen as U, or null when it is not a U.
    template <class U>
    Ref<U> as() const
    {
        return Ref<U>(dynamic_cast<U*>(p_));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

// Creates a reference-counted object and hands out its first reference.
template <class T, class... Args>
Ref<T> makeRef(Args&&... args)
{
    return Ref<T>(new T(std::forward<Args>(args)...));
}

} // namespace pel::com
