// The floating-point state a job of the analysis layer runs in, whatever the
// calling thread has set: every door that a host process enters (the C
// interface, the Python extension) holds one for the length of a call.
//
// The caller's environment is saved and every exception masked (FpHold);
// SSE rounds to nearest without flushing or treating denormals as zero
// (MXCSR 0x1f80); the x87 control word is 0x037F (64-bit precision, round to
// nearest).  All of it is restored on return.  The x87 word matters on 64-bit
// Linux too: the C runtime's conversions of decimal text to and from double
// (strtod, which the JSON reader calls, and printf) take their rounding
// direction from it, so a host that had set another rounding direction would
// otherwise read and print other numbers.  On 32-bit x86 and 64-bit Windows
// the runtime's exp, log, pow and lgamma compute on the x87 unit as well.
#pragma once

#include "frame/fpenv.hpp"

namespace velk::analysis {

struct JobFpState {
    FpHold hold;
    JobFpState() {
#if defined(__i386__) || defined(__x86_64__)
        write_mxcsr(0x1f80u);
        write_x87_cw(0x037Fu);
#endif
    }
};

}  // namespace velk::analysis
