// Correctly rounded reference values from MPFR, for checking the library's
// elementary functions. Each thread that uses them first builds a Reference
// (MPFR keeps its exponent range per thread).
#pragma once

#include <mpfr.h>

namespace kivrel::test {

class MpfrReference {
public:
    MpfrReference() {
        mpfr_inits2(256, x_, y_, (mpfr_ptr)nullptr);
        mpfr_init2(f_, 24);
        mpfr_init2(d_, 53);
    }
    ~MpfrReference() { mpfr_clears(x_, y_, f_, d_, (mpfr_ptr)nullptr); }
    MpfrReference(const MpfrReference&) = delete;
    MpfrReference& operator=(const MpfrReference&) = delete;

    using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

    // f(x) rounded to nearest single precision, subnormals included.
    float Float(Unary f, float x) {
        FloatRange range;
        mpfr_set_flt(x_, x, MPFR_RNDN);
        const int inex = f(f_, x_, MPFR_RNDN);
        mpfr_subnormalize(f_, inex, MPFR_RNDN);
        return mpfr_get_flt(f_, MPFR_RNDN);
    }

    float Atan2Float(float y, float x) {
        FloatRange range;
        mpfr_set_flt(y_, y, MPFR_RNDN);
        mpfr_set_flt(x_, x, MPFR_RNDN);
        const int inex = mpfr_atan2(f_, y_, x_, MPFR_RNDN);
        mpfr_subnormalize(f_, inex, MPFR_RNDN);
        return mpfr_get_flt(f_, MPFR_RNDN);
    }

    // f(x) rounded to nearest double precision.
    double Double(Unary f, double x) {
        DoubleRange range;
        mpfr_set_d(x_, x, MPFR_RNDN);
        const int inex = f(d_, x_, MPFR_RNDN);
        mpfr_subnormalize(d_, inex, MPFR_RNDN);
        return mpfr_get_d(d_, MPFR_RNDN);
    }

    // Error of v against f(x) in units in the last place of the double
    // result (the ulp of the exact value's binade).
    double DoubleUlpError(Unary f, double x, double v) {
        mpfr_set_d(x_, x, MPFR_RNDN);
        f(y_, x_, MPFR_RNDN);
        if (mpfr_zero_p(y_)) return v == 0.0 ? 0.0 : 1e300;
        const long e = mpfr_get_exp(y_);  // y = m 2^e, m in [1/2, 1)
        mpfr_sub_d(y_, y_, v, MPFR_RNDN);
        mpfr_mul_2si(y_, y_, 53 - (e < -1021 ? -1021 : e), MPFR_RNDN);
        return mpfr_get_d(y_, MPFR_RNDN) < 0 ? -mpfr_get_d(y_, MPFR_RNDN) : mpfr_get_d(y_, MPFR_RNDN);
    }

private:
    struct FloatRange {
        mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
        FloatRange() {
            mpfr_set_emin(-148);
            mpfr_set_emax(128);
        }
        ~FloatRange() {
            mpfr_set_emin(emin);
            mpfr_set_emax(emax);
        }
    };
    struct DoubleRange {
        mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
        DoubleRange() {
            mpfr_set_emin(-1073);
            mpfr_set_emax(1024);
        }
        ~DoubleRange() {
            mpfr_set_emin(emin);
            mpfr_set_emax(emax);
        }
    };
    mpfr_t x_, y_, f_, d_;
};

}  // namespace kivrel::test
