/*
 * Copies the control word through memory; fnstcw stores it without first raising pending x87
 * exceptions.
 */
#include "testhost/x87_control.h"

std::uint16_t x87ControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setX87ControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }
