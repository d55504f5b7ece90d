// RAM semaphores used as events (set, clear, wait), each a std::binary_semaphore bound to the user's word.
#include "pmdos.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <semaphore>

namespace {

// The token is free while the semaphore is clear. Set takes it, Clear gives it back, and a
// waiter takes it and hands it straight on, so every waiter passes a clear semaphore.
struct Event {
    std::mutex lock;
    bool set = false;
    std::binary_semaphore token{ 1 };
};

// The user's 32-bit word holds the number of its event (1-based); 0 means not used yet.
std::mutex registryLock;
std::deque<std::unique_ptr<Event>> events;

Event* Bind(PRAMSEM psem)
{
    std::atomic_ref<ULONG> word(*psem);
    ULONG number = word.load();
    if (number == 0) {
        std::lock_guard<std::mutex> guard(registryLock);
        number = word.load();
        if (number == 0) {
            events.push_back(std::make_unique<Event>());
            number = static_cast<ULONG>(events.size());
            word.store(number);
        }
    }
    std::lock_guard<std::mutex> guard(registryLock);
    return number <= events.size() ? events[number - 1].get() : nullptr;
}

}  // namespace

APIRET DosSemSet(PRAMSEM psem)
{
    Event* event = psem ? Bind(psem) : nullptr;
    if (!event)
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> guard(event->lock);
    if (!event->set) {
        event->token.acquire();
        event->set = true;
    }
    return NO_ERROR;
}

APIRET DosSemClear(PRAMSEM psem)
{
    Event* event = psem ? Bind(psem) : nullptr;
    if (!event)
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> guard(event->lock);
    if (event->set) {
        event->set = false;
        event->token.release();
    }
    return NO_ERROR;
}

APIRET DosSemWait(PRAMSEM psem, LONG lTimeout)
{
    Event* event = psem ? Bind(psem) : nullptr;
    if (!event)
        return ERROR_INVALID_HANDLE;
    if (lTimeout < 0) {
        event->token.acquire();
    } else if (!event->token.try_acquire_for(std::chrono::milliseconds(lTimeout))) {
        return ERROR_SEM_TIMEOUT;
    }
    event->token.release();
    return NO_ERROR;
}
