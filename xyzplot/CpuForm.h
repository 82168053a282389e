#pragma once
// The forms of the drawing's inner loops: plain C++, and on x86-64 packed forms for SSE2
// (two points at a time), AVX (four) and AVX-512 (eight). Every form gives the same pixels. The program
// runs the best form the processor has; tests lower it so that each form the processor
// can run is compared with the plain one.

enum class TCpuForm { Plain, Sse2, Avx, Avx512 };

// The best form this processor can run.
TCpuForm BestCpuForm();

// The form the loops use now: BestCpuForm() unless lowered.
TCpuForm CpuForm();

// Sets the form, at most BestCpuForm() (a higher one is lowered to it). For tests and
// measurements; not meant to change while a picture is drawn.
void SetCpuForm(TCpuForm form);
