/*
 * Counting semaphores and the clock.
 *
 * Semaphores: a semaphore holds a count of units. acquire_sem_etc() takes
 * several units in one step, waiting until all of them are free; waiters are
 * served strictly first come, first served, so a thread waiting for many
 * units is not overtaken by later threads that want fewer. delete_sem()
 * wakes every waiter with B_BAD_SEM_ID; later calls on the id fail with the
 * same code. Ids are handed out in increasing order and are not reused until
 * the 31-bit id space wraps around.
 *
 * All functions are thread-safe. C-compatible.
 */
#ifndef PLATFORM_KERNEL_OS_H
#define PLATFORM_KERNEL_OS_H

#include "Errors.h"
#include "SupportDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Flags of acquire_sem_etc() and release_sem_etc(). */
enum {
  B_CAN_INTERRUPT = 0x01,      /* accepted; waits are never interrupted here */
  B_DO_NOT_RESCHEDULE = 0x02,  /* release without yielding; accepted, no effect */
  B_TIMEOUT = 0x08,            /* the timeout is relative, in microseconds */
  B_RELATIVE_TIMEOUT = 0x08,
  B_ABSOLUTE_TIMEOUT = 0x10    /* the timeout is a system_time() instant */
};

/* The largest number of semaphores alive at once. */
#define B_MAX_SEMAPHORES 65536

/* Creates a semaphore holding Count units (0 or more). The name is copied
 * and only informative (may be NULL). Returns the new id (0 or more), or
 * B_BAD_VALUE for a negative count, B_NO_MORE_SEMS when too many exist,
 * B_NO_MEMORY when memory runs out. */
sem_id create_sem(int32 Count, const char *Name);

/* Destroys the semaphore. Threads waiting on it return B_BAD_SEM_ID.
 * Returns B_OK, or B_BAD_SEM_ID for an id that is not alive. */
status_t delete_sem(sem_id Sem);

/* acquire_sem_etc(Sem, 1, 0, 0). */
status_t acquire_sem(sem_id Sem);

/* Takes Count units (1 or more) at once.
 * Flags 0: waits without limit (Timeout is ignored).
 * B_TIMEOUT / B_RELATIVE_TIMEOUT: waits at most Timeout microseconds; a
 *   Timeout of 0 or less only tries, returning B_WOULD_BLOCK when the units
 *   are not free at once.
 * B_ABSOLUTE_TIMEOUT: waits until system_time() reaches Timeout.
 * Returns B_OK when the units were taken; B_TIMED_OUT or B_WOULD_BLOCK when
 * the wait ran out; B_BAD_SEM_ID when the semaphore does not exist or is
 * deleted while waiting; B_BAD_VALUE for a Count below 1. */
status_t acquire_sem_etc(sem_id Sem, int32 Count, uint32 Flags, bigtime_t Timeout);

/* release_sem_etc(Sem, 1, 0). */
status_t release_sem(sem_id Sem);

/* Gives Count units (1 or more) back, waking waiters that can now proceed.
 * B_DO_NOT_RESCHEDULE is accepted. Returns B_OK, B_BAD_SEM_ID, or
 * B_BAD_VALUE for a Count below 1 or one that would overflow the count. */
status_t release_sem_etc(sem_id Sem, int32 Count, uint32 Flags);

/* Stores in *ThreadCount the free units, minus the units that waiting threads
 * ask for (so it is negative while threads wait). Returns B_OK, B_BAD_SEM_ID,
 * or B_BAD_VALUE for a NULL pointer. */
status_t get_sem_count(sem_id Sem, int32 *ThreadCount);

/* The id of the calling thread when Name is NULL; B_NAME_NOT_FOUND otherwise
 * (threads are not looked up by name). */
thread_id find_thread(const char *Name);

/* Microseconds since an arbitrary fixed instant; never goes backwards. */
bigtime_t system_time(void);

/* Sleeps for at least the given number of microseconds (nothing for 0 or less). */
status_t snooze(bigtime_t Microseconds);

#ifdef __cplusplus
}
#endif

#endif /* PLATFORM_KERNEL_OS_H */
