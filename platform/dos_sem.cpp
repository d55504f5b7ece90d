// RAM semaphores used as events (set, clear, wait), each a std::binary_semaphore bound to the user's word.
#include "pmdos.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <semaphore>
#include <vector>

namespace {

// The token is free while the semaphore is clear. Set takes it, Clear gives it back, and a
// waiter takes it and hands it straight on, so every waiter passes a clear semaphore.
struct Event {
    std::mutex lock;
    bool set = false;
    std::binary_semaphore token{ 1 };
};

// The user's word holds its event's slot (low 20 bits, from 1) and the slot's generation, so a
// word that was closed, or never was a semaphore, is refused; 0 means not used yet.
constexpr unsigned slotBits = 20;
constexpr ULONG slotMask = (1u << slotBits) - 1;

// Shared, so that a thread still inside Clear or Wait keeps its event alive when another
// thread closes the semaphore the moment it has been woken.
struct Slot {
    std::shared_ptr<Event> event;
    ULONG generation = 0;
};

std::mutex registryLock;
std::vector<Slot> slots(1);   // slot 0 is never used
std::vector<ULONG> freeSlots;

ULONG WordFor(ULONG slot) { return slots[slot].generation << slotBits | slot; }

ULONG NewEvent()
{
    ULONG slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else if (slots.size() <= slotMask) {
        slot = static_cast<ULONG>(slots.size());
        slots.emplace_back();
    } else {
        return 0;
    }
    slots[slot].event = std::make_shared<Event>();
    slots[slot].generation = (slots[slot].generation + 1) & (0xFFFFFFFFu >> slotBits);
    return WordFor(slot);
}

std::shared_ptr<Event> Lookup(ULONG word)
{
    ULONG slot = word & slotMask;
    if (slot == 0 || slot >= slots.size() || !slots[slot].event || WordFor(slot) != word)
        return nullptr;
    return slots[slot].event;
}

std::shared_ptr<Event> Bind(PRAMSEM psem)
{
    if (!psem)
        return nullptr;
    std::atomic_ref<ULONG> word(*psem);
    std::lock_guard<std::mutex> guard(registryLock);
    if (word.load() == 0)
        word.store(NewEvent());
    return Lookup(word.load());
}

}  // namespace

APIRET DosSemSet(PRAMSEM psem)
{
    std::shared_ptr<Event> event = Bind(psem);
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
    std::shared_ptr<Event> event = Bind(psem);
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
    std::shared_ptr<Event> event = Bind(psem);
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

// A word that was never used needs no closing; closing one twice is refused.
APIRET DosCloseSem(PRAMSEM psem)
{
    if (!psem)
        return ERROR_INVALID_HANDLE;
    std::atomic_ref<ULONG> word(*psem);
    std::lock_guard<std::mutex> guard(registryLock);
    if (word.load() == 0)
        return NO_ERROR;
    if (!Lookup(word.load()))
        return ERROR_INVALID_HANDLE;
    ULONG slot = word.load() & slotMask;
    slots[slot].event.reset();
    freeSlots.push_back(slot);
    word.store(0);
    return NO_ERROR;
}
