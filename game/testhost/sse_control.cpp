/*
 * Moves MXCSR through a 32-bit memory operand, the only kind stmxcsr and ldmxcsr accept.
 */
#include "testhost/sse_control.h"

std::uint32_t mxcsr() {
    std::uint32_t value = 0;
    asm volatile("stmxcsr %0" : "=m"(value) : : "memory");
    return value;
}

void setMxcsr(std::uint32_t value) { asm volatile("ldmxcsr %0" : : "m"(value) : "memory"); }
