#pragma once

namespace Qor {

// The one polymorphic root of the framework's classes. Every interface that the bootstrapping
// container finds objects by (IInitializable, ITickable, ISaveDataController, ...) derives from it
// virtually, so an object that implements several of them has a single root: the container can
// recognise it as one object whatever type it was bound under, and find it by any interface its
// class implements.
//
// Derive interfaces with `public virtual Object`; a class may then implement any number of them.
class Object {
public:
    virtual ~Object() = default;

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

}  // namespace Qor
