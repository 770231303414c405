/*
 * Each query is passed on to the event system of the scene that Scene::Ins() returns, so no input
 * state is held here.
 */
#include "runtime/scene/Input.h"

#include "runtime/scene/EventSystem.h"
#include "runtime/scene/Scene.h"

namespace xq::runtime {

bool Input::GetKey(KeyCode k) { return Scene::Ins().eventSystem().GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return Scene::Ins().eventSystem().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return Scene::Ins().eventSystem().GetKeyUp(k); }
bool Input::GetPointerUp() { return Scene::Ins().eventSystem().GetPointerUp(); }

}  // namespace xq::runtime
