#pragma once

// Names of the engine's types, for headers that only pass them by reference or pointer. A source
// that calls into one includes its own header (Engine.h, Node.h, Component.h, Scene.h, ...).
namespace Qor::Platform::Engine {

class Engine;
class EngineHandle;
class Node;
class Component;
class Scene;
class Template;
class IInputSource;
template <class T>
class WeakRef;

}  // namespace Qor::Platform::Engine
