#pragma once

#include <QHashFunctions>
#include <memory>
#include <typeinfo>

namespace swivra {

// A handle to one element of another application's accessibility tree (an application, a window,
// a button, a Dock item). A value: copies share one reference-counted platform object, which
// lives as long as any copy. A default-constructed handle is null and names no element; every
// operation on it fails with an invalid-element status.
//
// Two handles are equal when they name the same element, also when the platform handed them out
// separately. Copying, comparing and hashing are safe from any thread.
class AccessibilityElement
{
public:
    // A backend's own reference to an element. Backends subclass it; consumers never look inside.
    class Reference
    {
    public:
        virtual ~Reference() = default;
        // Only called with a reference of the same backend.
        virtual bool isSameElement(const Reference &other) const = 0;
        virtual size_t hashValue() const = 0;
    };

    AccessibilityElement() = default;
    explicit AccessibilityElement(std::shared_ptr<const Reference> reference)
        : ref(std::move(reference))
    { }

    bool isNull() const { return !ref; }

    // For the backend that made the handle: its reference, or null when the handle is null or
    // comes from another backend.
    template<typename BackendReference> const BackendReference *referenceAs() const
    {
        return dynamic_cast<const BackendReference *>(ref.get());
    }

    friend bool operator==(const AccessibilityElement &a, const AccessibilityElement &b)
    {
        if (a.ref == b.ref)
            return true;
        if (!a.ref || !b.ref || typeid(*a.ref) != typeid(*b.ref))
            return false;
        return a.ref->isSameElement(*b.ref);
    }

    friend size_t qHash(const AccessibilityElement &element, size_t seed = 0)
    {
        return element.ref ? ::qHash(element.ref->hashValue(), seed) : ::qHash(0, seed);
    }

private:
    std::shared_ptr<const Reference> ref;
};

} // namespace swivra
