// The window's part in a headless run: scripted mouse and keys through the
// window's own input path, the timer's virtual ticks, and its pictures.
#include "gplatformstate.h"

#include "gwindowpriv.h"
#include "windowhooks.h"

using eventscript::Step;
using eventscript::StepKind;

namespace {

bool buttonDown = false;

void deliverMouse(gplatform::MouseAction action, const Step& step) {
    const bool held = action != gplatform::MouseAction::Moved;
    gplatform::handleMouse({action, step.x, step.y, held ? LEFT_BUTTON : NO_BUTTON, 0});
}

// A scripted key goes through the window's own key path: times, auto-repeat
// rules and the keys-down set as for a real key.
void deliverKey(const Step& step) {
    constexpr unsigned long long kScriptedKey = ~0ULL;
    gplatform::handleKey({true, false, step.key, step.typed ? step.key : 0, 0, kScriptedKey});
    gplatform::handleKey({false, false, step.key, 0, 0, kScriptedKey});
}

void deliverInput(const Step& step) {
    using gplatform::MouseAction;
    switch (step.kind) {
    case StepKind::Click:
        deliverMouse(MouseAction::Pressed, step);
        deliverMouse(MouseAction::Released, step);
        buttonDown = false;
        break;
    case StepKind::Press:
        deliverMouse(MouseAction::Pressed, step);
        buttonDown = true;
        break;
    case StepKind::Release:
        deliverMouse(MouseAction::Released, step);
        buttonDown = false;
        break;
    case StepKind::Move: deliverMouse(buttonDown ? MouseAction::Dragged : MouseAction::Moved, step); break;
    case StepKind::Key: deliverKey(step); break;
    case StepKind::Wait:
    case StepKind::Snapshot: break;
    }
}

}  // namespace

namespace gplatform {

void registerHeadlessHooks() {
    headless::WindowHooks hooks;
    hooks.windowExists = initialized;
    hooks.deliverInput = deliverInput;
    hooks.timerTicked = intervalTimerTicked;
    hooks.savePicture = [](const std::string& path) { return gbackend::saveShownImage(path); };
    hooks.savePictureSoon = gbackend::saveShownImageSoon;
    headless::registerWindowHooks(hooks);
}

}  // namespace gplatform
