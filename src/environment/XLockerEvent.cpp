/*
 * Implements the lock over one named event: Lock waits without timeout, Unlock signals again.
 */
#include "environment/XLockerEvent.h"

namespace appatlas {

XLockerEvent::XLockerEvent(const wchar_t* name) : event_(CreateEventW(nullptr, FALSE, TRUE, name)) {}

int XLockerEvent::Lock()
{
    return int(WaitForSingleObject(event_.Get(), INFINITE));
}

int XLockerEvent::Unlock()
{
    return SetEvent(event_.Get());
}

}  // namespace appatlas
