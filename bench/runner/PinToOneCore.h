// Pins this process (and the threads and children it starts after) to one core: the first it
// may run on, or $VORNEL_BENCH_CPU, so that a run's figures are one core's.
#pragma once

#include <sched.h>

#include <cstdio>
#include <cstdlib>

inline void pinToOneCore(const char* benchName) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    int cpu = -1;
    if (const char* wanted = std::getenv("VORNEL_BENCH_CPU")) cpu = std::atoi(wanted);
    for (int i = 0; cpu < 0 && i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &allowed)) cpu = i;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) std::fprintf(stderr, "%s: on core %d\n", benchName, cpu);
}
