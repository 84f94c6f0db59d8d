#pragma once
// Internal to the platform layer: mutexes a thread still owns when it ends are abandoned.
// Threads started by OsStartThread call this just before they report their end; every
// other thread does it from its thread-exit destructors.
void OsAbandonHeldMutexes();
