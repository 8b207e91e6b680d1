// The timer: an invisible control whose Timer reaction the application's loop raises.

#include "platform/base/errors.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace scrivex {

// --- Timer ---

Timer::Timer(Form& f, std::string name, int index)
    : Control(f, ControlKind::Timer, std::move(name), index) {
    // The timer takes no place in the tab order.
    setTabStop(false);
    if (Application* a = f.attachedApp()) attach(*a);
}

Timer::~Timer() {
    if (app_) app_->removeTimer(this);
}

void Timer::attach(Application& a) {
    // Attaching again to the same application changes nothing, so the timer is not added twice and
    // its interval is not begun anew.
    if (app_ == &a) return;
    if (app_) app_->removeTimer(this);
    app_ = &a;
    a.addTimer(this);
    restart(a.nowMs());
}

void Timer::setInterval(int ms) {
    if (ms < 0) throw PlatformError(kErrInvalidPropertyValue);
    interval_ = ms;
    if (app_) restart(app_->nowMs());
}

void Timer::setEnabled(bool e) {
    bool was = enabled();
    Control::setEnabled(e);
    // Restarts only on the change from disabled to enabled, which is why `was` is read before the
    // base class sets the flag.
    if (e && !was && app_) restart(app_->nowMs());
}

}  // namespace scrivex
