// The few services of the old system that the keyboard trap leans on: the
// interrupt vector of the keyboard, chaining to the previous handler and the
// keyboard controller's ports. The host raises the keyboard interrupt with
// the scan code latched in port 0x60.
#pragma once

namespace dos {
typedef void (*interrupt_handler)();

interrupt_handler getvect(int intno);
void setvect(int intno, interrupt_handler handler);
void chain_intr(interrupt_handler handler);
unsigned char inp(unsigned port);
void outp(unsigned port, unsigned char value);

// The keyboard sends one scan code: latch it and run the handler of
// interrupt 9.
void keyboard_interrupt(unsigned char scan_code);
// Puts the system's own keyboard handler back on interrupt 9 and clears its
// shift state (tests and a fresh start).
void reset_keyboard();
}
