// Constant tables for the elementary functions (values rounded from a
// multiple-precision evaluation; tests/math_check/make_tables.cpp writes
// this file).
#pragma once

#include <cstdint>

namespace kivrel::core::tables {

// A value carried as the unevaluated sum hi + lo of two doubles, which holds about twice the bits
// of a single double. The tables below and the constants of math_steps.h store their entries this
// way. lo may be negative, as in the second entry of kExp2Frac, and it is zero where hi is already
// exact, as for 1, 1/2 and 1/4.
struct DoubleDouble {
    // hi carries the leading bits and lo the rest. In these tables lo lies roughly 53 or more
    // binary places below hi, so adding the two in one double would round lo away. It only counts
    // in steps that keep the two parts apart.
    double hi, lo;
};

// Bits of 2/pi after the binary point, 64 per word, most significant first.
inline constexpr uint64_t kTwoOverPi[24] = {
    0xa2f9836e4e441529ull, 0xfc2757d1f534ddc0ull, 0xdb6295993c439041ull,
    0xfe5163abdebbc561ull, 0xb7246e3a424dd2e0ull, 0x06492eea09d1921cull,
    0xfe1deb1cb129a73eull, 0xe88235f52ebb4484ull, 0xe99c7026b45f7e41ull,
    0x3991d639835339f4ull, 0x9c845f8bbdf9283bull, 0x1ff897ffde05980full,
    0xef2f118b5a0a6d1full, 0x6d367ecf27cb09b7ull, 0x4f463f669e5fea2dull,
    0x7527bac7ebe5f17bull, 0x3d0739f78a5292eaull, 0x6bfb5fb11f8d5d08ull,
    0x56033046fc7b6babull, 0xf0cfbc209af4361dull, 0xa9e391615ee61b08ull,
    0x6599855f14a06840ull, 0x8dffd8804d732731ull, 0x06061556ca73a8c9ull,
};

// 2^(j/64), j = 0..63.
inline constexpr DoubleDouble kExp2Frac[64] = {
    {0x1p+0, 0x0p+0}, {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55}, {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54}, {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54}, {0x1.1429aaea92dep+0, -0x1.32fbf9af1369ep-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55}, {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54}, {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54}, {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55}, {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55}, {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54}, {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55}, {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80dp-59}, {0x1.486a2b5c13cdp+0, 0x1.3c1a3b69062fp-56},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56}, {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55}, {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54}, {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54}, {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54}, {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55}, {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55}, {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54}, {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54}, {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57}, {0x1.97d829fde4e5p+0, -0x1.d185b7c1b85d1p-54},
    {0x1.9c49182a3f09p+0, 0x1.c7c46b071f2bep-56}, {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54}, {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54}, {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56}, {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55}, {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56}, {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55}, {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54}, {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54}, {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6bp-54},
    {0x1.f50765b6e454p+0, 0x1.9d3e12dd8a18bp-54}, {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55},
};

// For each of 128 slices of the mantissa m in [1, 2): a short reciprocal c
// of the slice centre (of half the centre in the upper half, where m/2 is
// used; exactly 1 for the slices next to 1) and -log(c).
struct LogEntry {
    // The multiplier c. It runs from 1 down to 0x1.56p-1 (about 0.668) over slices 0..63, and from
    // 0x1.548p+0 (about 1.330) down to 1 over slices 64..127. This matches the m of LogSplit,
    // which lies in [3/4, 3/2), so c times m stays close to 1 across each slice.
    double c;
    // -log(c) as a double-double. It is positive in the lower half, where c < 1, negative in the
    // upper half, where c > 1, and zero in the two entries where c is 1. LogFloatQuick passes its
    // hi and lo to steps::LogFloat as the term -log c.
    DoubleDouble minusLog;
};
// Indexed by the top seven mantissa bits of x, which are bits 45 to 51 of its double pattern (see
// LogSplit). For x = 1.25 the fraction is 0.25, so i = 0.25 * 128 = 32, m stays 1.25, e = 0, and c
// = 0x1.98p-1 = 0.796875, giving c m = 0.99609375. For x = 1.75, i = 96, so m = 0.875 and e = 1.
// Slices from 64 up hold reciprocals above 1 because m there has been halved.
inline constexpr LogEntry kLog[128] = {
    {0x1p+0, {-0x0p+0, 0x0p+0}},
    {0x1.fap-1, {0x1.82448a388a2aap-7, 0x1.04b16137f09ap-62}},
    {0x1.f6p-1, {0x1.432a925980cc1p-6, -0x1.8cdaf39004192p-60}},
    {0x1.f2p-1, {0x1.c63d2ec14aaf2p-6, -0x1.ce030a686bd86p-60}},
    {0x1.efp-1, {0x1.149e3e4005a8dp-5, -0x1.53482d1f9d7d7p-61}},
    {0x1.ebp-1, {0x1.5715c4c03ceefp-5, -0x1.bbf88ec501b56p-61}},
    {0x1.e7p-1, {0x1.9a187b573de7cp-5, -0x1.727626c86b3abp-59}},
    {0x1.e4p-1, {0x1.ccb73cdddb2ccp-5, -0x1.e48fb0500efd4p-59}},
    {0x1.ep-1, {0x1.08598b59e3a07p-4, -0x1.dd7009902bf32p-58}},
    {0x1.ddp-1, {0x1.2207b5c78549ep-4, -0x1.cc0fbce104eaap-58}},
    {0x1.d9p-1, {0x1.4485e03dbdfadp-4, 0x1.1ba349aadbc6ep-58}},
    {0x1.d6p-1, {0x1.5e95a4d9791cbp-4, 0x1.f38745c5c450ap-58}},
    {0x1.d2p-1, {0x1.8197e2f40e3fp-4, 0x1.b9f2dffbeed43p-60}},
    {0x1.cfp-1, {0x1.9c0c32d4d2548p-4, 0x1.fb0be3ccc1532p-59}},
    {0x1.ccp-1, {0x1.b6ac88dad5b1cp-4, -0x1.0057eed1ca59fp-59}},
    {0x1.c9p-1, {0x1.d179788219364p-4, 0x1.9daf7df76ad2ap-59}},
    {0x1.c6p-1, {0x1.ec739830a112p-4, -0x1.a2bf991780d3fp-59}},
    {0x1.c2p-1, {0x1.08598b59e3a07p-3, -0x1.dd7009902bf32p-57}},
    {0x1.bfp-1, {0x1.160c8024b27b1p-3, -0x1.2d56ff61c2bfbp-57}},
    {0x1.bcp-1, {0x1.23d712a49c202p-3, -0x1.6e38161051d69p-57}},
    {0x1.b9p-1, {0x1.31b994d3a4f85p-3, -0x1.c4716bdfc0cc9p-58}},
    {0x1.b6p-1, {0x1.3fb45a59928ccp-3, -0x1.d87e6a354d056p-57}},
    {0x1.b3p-1, {0x1.4dc7b897bc1c8p-3, -0x1.927d47803c5f4p-57}},
    {0x1.b1p-1, {0x1.5737cc9018cddp-3, 0x1.4f4d710fec38ep-57}},
    {0x1.aep-1, {0x1.6574ebe8c133ap-3, -0x1.d34f0f4621bedp-60}},
    {0x1.abp-1, {0x1.73cb9074fd14dp-3, -0x1.521a000b4cf01p-57}},
    {0x1.a8p-1, {0x1.823c16551a3c2p-3, -0x1.1232ce70be781p-57}},
    {0x1.a5p-1, {0x1.90c6db9fcbcd9p-3, 0x1.054473941ad99p-57}},
    {0x1.a3p-1, {0x1.9a8778debaa38p-3, 0x1.f47dfd871f87fp-57}},
    {0x1.ap-1, {0x1.a93ed3c8ad9e3p-3, 0x1.bcafa9de97203p-57}},
    {0x1.9dp-1, {0x1.b811730b823d2p-3, 0x1.a0ee735d9f0ecp-60}},
    {0x1.9bp-1, {0x1.c2028ab17f9b4p-3, 0x1.f11aa3853a5f1p-57}},
    {0x1.98p-1, {0x1.d1037f2655e7bp-3, 0x1.60629242471a2p-57}},
    {0x1.96p-1, {0x1.db13db0d4894p-3, 0x1.aa11d49f96cb9p-58}},
    {0x1.93p-1, {0x1.ea4449f04aaf5p-3, -0x1.d33919ab94074p-57}},
    {0x1.91p-1, {0x1.f474b134df229p-3, -0x1.27c77ded76aadp-58}},
    {0x1.8ep-1, {0x1.01eae5626c691p-2, -0x1.18290bd2932e2p-59}},
    {0x1.8cp-1, {0x1.07138604d5862p-2, 0x1.cdb16ed4e9138p-56}},
    {0x1.8ap-1, {0x1.0c42d676162e3p-2, 0x1.162c79d5d11eep-58}},
    {0x1.87p-1, {0x1.14167ef367783p-2, 0x1.e0936abd4fa6ep-62}},
    {0x1.85p-1, {0x1.1956d3b9bc2fap-2, 0x1.7b9d68d50a15dp-56}},
    {0x1.83p-1, {0x1.1e9e1678899f4p-2, 0x1.512c3749a1e4ep-56}},
    {0x1.8p-1, {0x1.269621134db92p-2, 0x1.e0efadd9db02bp-56}},
    {0x1.7ep-1, {0x1.2bef07cdc9354p-2, -0x1.82dad7fd86088p-56}},
    {0x1.7cp-1, {0x1.314f1e1d35ce4p-2, -0x1.3d69909e5c3dcp-56}},
    {0x1.7ap-1, {0x1.36b6776be1117p-2, -0x1.324f0e883858ep-58}},
    {0x1.78p-1, {0x1.3c25277333184p-2, -0x1.2ad27e50a8ec6p-56}},
    {0x1.75p-1, {0x1.44591e0539f49p-2, -0x1.2b125247b0fa5p-56}},
    {0x1.73p-1, {0x1.49da7f3bcc41fp-2, -0x1.9964a168ccacap-57}},
    {0x1.71p-1, {0x1.4f637ebba981p-2, -0x1.58cb3124b9245p-56}},
    {0x1.6fp-1, {0x1.54f431b7be1a9p-2, -0x1.aacfdbbdab914p-56}},
    {0x1.6dp-1, {0x1.5a8cadbbedfa1p-2, -0x1.e6c2bdfb3e037p-58}},
    {0x1.6bp-1, {0x1.602d08af091ecp-2, -0x1.6e8920c09b73fp-58}},
    {0x1.69p-1, {0x1.65d558d4ce00bp-2, -0x1.7605a4748480ap-56}},
    {0x1.67p-1, {0x1.6b85b4cffa3fdp-2, -0x1.8af2c8dafcb08p-57}},
    {0x1.65p-1, {0x1.713e33a46a17cp-2, -0x1.9367a05ae38d3p-56}},
    {0x1.63p-1, {0x1.76feecb947175p-2, -0x1.118d9eb4ea362p-56}},
    {0x1.61p-1, {0x1.7cc7f7db46a0ep-2, -0x1.8438023cdc3d3p-56}},
    {0x1.5fp-1, {0x1.82996d3ef8bcbp-2, -0x1.2aa30536bb6bep-56}},
    {0x1.5ep-1, {0x1.85855776dcbfbp-2, -0x1.486666443b153p-56}},
    {0x1.5cp-1, {0x1.8b639a88b2df5p-2, -0x1.70f2f38238303p-56}},
    {0x1.5ap-1, {0x1.914a8635bf68ap-2, -0x1.ad4bb98c1f2c5p-56}},
    {0x1.58p-1, {0x1.973a3431356aep-2, -0x1.89d2816cf838fp-57}},
    {0x1.56p-1, {0x1.9d32bea15ed3bp-2, 0x1.87bcbcfd3e187p-59}},
    {0x1.548p+0, {-0x1.241558bfd1404p-2, 0x1.9bae06a5c872dp-65}},
    {0x1.528p+0, {-0x1.1e0d0c33716bep-2, -0x1.e55361a93fe61p-57}},
    {0x1.51p+0, {-0x1.1980d2dd4236fp-2, -0x1.9d3d1b0e4d147p-56}},
    {0x1.4fp+0, {-0x1.136870293a8bp-2, -0x1.7b66298edd24ap-56}},
    {0x1.4d8p+0, {-0x1.0ed005f657da4p-2, -0x1.c56bd2abfe82ap-56}},
    {0x1.4cp+0, {-0x1.0a324e27390e3p-2, -0x1.7dcfde8061c03p-56}},
    {0x1.4ap+0, {-0x1.0402594b4d041p-2, 0x1.28ec217a5022dp-57}},
    {0x1.488p+0, {-0x1.feb0233e607ccp-3, -0x1.6e32d5e8c707fp-57}},
    {0x1.47p+0, {-0x1.f550a564b7b37p-3, -0x1.c5f6dfd018c37p-61}},
    {0x1.45p+0, {-0x1.e8c0252aa5a6p-3, 0x1.6e03a39bfc89bp-59}},
    {0x1.438p+0, {-0x1.df46c0c722d2fp-3, -0x1.05616f20722e7p-57}},
    {0x1.42p+0, {-0x1.d5c216b4fbb91p-3, -0x1.6e443597e4d4p-57}},
    {0x1.408p+0, {-0x1.cc320c0176502p-3, -0x1.039a653793a85p-57}},
    {0x1.3fp+0, {-0x1.c2968558c18c1p-3, 0x1.73dee38a3fb6bp-57}},
    {0x1.3d8p+0, {-0x1.b8ef670420c3bp-3, 0x1.999bd0ee3fe88p-57}},
    {0x1.3cp+0, {-0x1.af3c94e80bff3p-3, 0x1.398cff3641985p-58}},
    {0x1.3a8p+0, {-0x1.a57df28244dcdp-3, 0x1.b9af132a24e39p-59}},
    {0x1.39p+0, {-0x1.9bb362e7dfb83p-3, -0x1.575e31f003e0cp-57}},
    {0x1.378p+0, {-0x1.91dcc8c340bdep-3, -0x1.aaf77bfd17182p-58}},
    {0x1.36p+0, {-0x1.87fa06520c911p-3, 0x1.bf7fdbfa08d9ap-57}},
    {0x1.348p+0, {-0x1.7e0afd630c274p-3, 0x1.83e270efcc373p-58}},
    {0x1.33p+0, {-0x1.740f8f54037a5p-3, 0x1.b264062a84cdbp-58}},
    {0x1.318p+0, {-0x1.6a079d0f7aad2p-3, 0x1.eedcbac2a7f18p-62}},
    {0x1.3p+0, {-0x1.5ff3070a793d4p-3, 0x1.bc60efafc6f6ep-58}},
    {0x1.2e8p+0, {-0x1.55d1ad4232d6fp-3, 0x1.ac8966e060839p-58}},
    {0x1.2d8p+0, {-0x1.4f099f4a230b2p-3, -0x1.a0a02a1b24794p-61}},
    {0x1.2cp+0, {-0x1.44d2b6ccb7d1ep-3, -0x1.9f4f6543e1f88p-57}},
    {0x1.2a8p+0, {-0x1.3a8eb2d31a376p-3, 0x1.220a8abf098f4p-60}},
    {0x1.29p+0, {-0x1.303d718e47fd3p-3, 0x1.6b9c7d96091fap-63}},
    {0x1.28p+0, {-0x1.29552f81ff523p-3, -0x1.301771c407dbfp-57}},
    {0x1.268p+0, {-0x1.1eed90e2dc2c3p-3, 0x1.4e47b44db854p-57}},
    {0x1.25p+0, {-0x1.14785846742acp-3, -0x1.a28813e3a7f07p-57}},
    {0x1.24p+0, {-0x1.0d77e7cd08e59p-3, -0x1.9a5dc5e9030acp-57}},
    {0x1.228p+0, {-0x1.02ebb42bf3d4bp-3, 0x1.f4b9c01cb92c6p-59}},
    {0x1.218p+0, {-0x1.f7b79fec37ddfp-4, 0x1.87e897ed01783p-59}},
    {0x1.2p+0, {-0x1.e27076e2af2e6p-4, 0x1.61578001e0162p-60}},
    {0x1.1fp+0, {-0x1.d4313d66cb35dp-4, -0x1.790dd951d90fap-58}},
    {0x1.1d8p+0, {-0x1.beba818146765p-4, 0x1.e2db7c7d5a13p-58}},
    {0x1.1c8p+0, {-0x1.b05b49bee43fep-4, -0x1.160c7c252f298p-58}},
    {0x1.1bp+0, {-0x1.9ab42462033adp-4, 0x1.2099e1c184e8ep-59}},
    {0x1.1ap+0, {-0x1.8c345d6319b21p-4, 0x1.4a697ab3424a9p-61}},
    {0x1.188p+0, {-0x1.765bf23a6be13p-4, -0x1.0ff28ef6a592fp-58}},
    {0x1.178p+0, {-0x1.67bb0726ec0fcp-4, 0x1.b692c214ddbecp-58}},
    {0x1.168p+0, {-0x1.590cafdf01c28p-4, -0x1.3d5c8aaea76d2p-58}},
    {0x1.15p+0, {-0x1.42edcbea646fp-4, -0x1.ddd4f935996c9p-59}},
    {0x1.14p+0, {-0x1.341d7961bd1d1p-4, 0x1.b599f227becbbp-58}},
    {0x1.13p+0, {-0x1.253f62f0a1417p-4, 0x1.c125963fc4cfdp-62}},
    {0x1.118p+0, {-0x1.0ed839b5526fep-4, -0x1.7256ea8988a68p-61}},
    {0x1.108p+0, {-0x1.ffae9119b9303p-5, -0x1.ba13162a9c446p-60}},
    {0x1.0f8p+0, {-0x1.e19070c276016p-5, 0x1.19918a7a17dc1p-59}},
    {0x1.0e8p+0, {-0x1.c355dd0921f2dp-5, 0x1.9b2a03e3be3a7p-60}},
    {0x1.0dp+0, {-0x1.95c830ec8e3ebp-5, -0x1.f5a0e80520bf2p-59}},
    {0x1.0cp+0, {-0x1.77458f632dcfcp-5, -0x1.18d3ca87b9296p-59}},
    {0x1.0bp+0, {-0x1.58a5bafc8e4d5p-5, 0x1.ce55c2b4e2b72p-59}},
    {0x1.0ap+0, {-0x1.39e87b9febd6p-5, 0x1.5bfa937f551bbp-59}},
    {0x1.09p+0, {-0x1.1b0d98923d98p-5, 0x1.e9ae889bac481p-60}},
    {0x1.078p+0, {-0x1.d91a66c543cc4p-6, 0x1.d34e608cbdaabp-62}},
    {0x1.068p+0, {-0x1.9ace7551cc514p-6, -0x1.3409c1df8167fp-60}},
    {0x1.058p+0, {-0x1.5c45a51b8d389p-6, 0x1.b10b6c3ec21b4p-60}},
    {0x1.048p+0, {-0x1.1d7f7eb9eebe7p-6, 0x1.d41fe63d2dbf9p-61}},
    {0x1.038p+0, {-0x1.bcf712c74384cp-7, 0x1.f6842688f499ap-62}},
    {0x1.028p+0, {-0x1.3e7295d25a7d9p-7, 0x1.ff29a11443a06p-65}},
    {0x1.018p+0, {-0x1.7ee11ebd82e94p-8, 0x1.61e96e2fc5d9p-62}},
    {0x1p+0, {-0x0p+0, 0x0p+0}},
};

// atan(i/64), i = 0..64.
inline constexpr DoubleDouble kAtan[65] = {
    {0x0p+0, 0x0p+0}, {0x1.fff555bbb729bp-7, -0x1.220c39d4dff5p-61},
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60}, {0x1.7fb818430da2ap-5, -0x1.86ef8f794f105p-63},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60}, {0x1.3f59f0e7c559dp-4, 0x1.ac4ce285df847p-58},
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58}, {0x1.be39ebe6f07c3p-4, 0x1.f7b8f29a05987p-58},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59}, {0x1.1e1fafb043727p-3, -0x1.b485914dacf8cp-59},
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57}, {0x1.5c9811e3ec26ap-3, -0x1.054ab2c010f3dp-58},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58}, {0x1.9a6a8e96c8626p-3, 0x1.cf601e7b4348ep-59},
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61}, {0x1.d77d5df205736p-3, 0x1.c648d1534597ep-57},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57}, {0x1.09dc597d86362p-2, 0x1.62e47390cb865p-56},
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57}, {0x1.278372057ef46p-2, -0x1.077cdd36dfc81p-56},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57}, {0x1.44aa436c2af0ap-2, -0x1.5d5e43c55b3bap-56},
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57}, {0x1.614840309cfe2p-2, -0x1.a725715711fp-56},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56}, {0x1.7d5604b63b3f7p-2, 0x1.69c885c2b249ap-56},
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56}, {0x1.98cd5454d6b18p-2, 0x1.9e6c988fd0a77p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56}, {0x1.b3a911da65c6cp-2, 0x1.ae187b1ca504p-56},
    {0x1.c0db4c94ec9fp-2, -0x1.cc1ce70934c34p-56}, {0x1.cde53432c1351p-2, -0x1.a2cfa4418f1adp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56}, {0x1.e77eb7f175a34p-2, 0x1.0e53dc1bf3435p-56},
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57}, {0x1.0039c73c1a40cp-1, -0x1.b32c949c9d593p-55},
    {0x1.0657e94db30dp-1, -0x1.d5b495f6349e6p-56}, {0x1.0c6145b5b43dap-1, 0x1.974fa13b5404fp-58},
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58}, {0x1.1835a88be7c13p-1, 0x1.c621cec00c301p-55},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58}, {0x1.23b71e2cc9e6ap-1, 0x1.c421c9f38224ep-57},
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56}, {0x1.2ee628406cbcap-1, 0x1.c5d5e9ff0cf8dp-55},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55}, {0x1.39c391cd4171ap-1, -0x1.2304331d8bf46p-55},
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644fp-56}, {0x1.445065b795b56p-1, -0x1.f76d0163f79c8p-56},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56}, {0x1.4e8de5bb6ec04p-1, 0x1.4a33dbeb3796cp-55},
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55}, {0x1.587d81f732fbbp-1, -0x1.5e5c9d8c5a95p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57}, {0x1.6220d115d7b8ep-1, -0x1.2b785350ee8c1p-57},
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56}, {0x1.6b798920b3d99p-1, -0x1.a80386188c50ep-55},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56}, {0x1.748978fba8e0fp-1, 0x1.7b2a6165884a1p-59},
    {0x1.78f6bbd5d315ep-1, 0x1.406a08980374p-55}, {0x1.7d528289fa093p-1, 0x1.560821e2f3aa9p-55},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56}, {0x1.85d69576cc2c5p-1, 0x1.6b66e7fc8b8c3p-57},
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55}, {0x1.8e17aa99cc05ep-1, -0x1.ec182ab042f61p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// sin(i/64) and cos(i/64), i = 0..51.
struct SinCosEntry {
    // The sine and the cosine of one table point i/64, each as a double-double, so that both
    // values for a point sit in the same entry.
    DoubleDouble s, c;
};
// The points i/64 for i = 0..51 reach 51/64, about 0.797, which is just above pi/4, about 0.785.
// Entry 0 holds exactly sin 0 = 0 and cos 0 = 1, with zero low parts.
inline constexpr SinCosEntry kSinCos[52] = {
    {{0x0p+0, 0x0p+0}, {0x1p+0, 0x0p+0}},
    {{0x1.fffaaaaeeeed5p-7, -0x1.2ab639a9f0776p-63}, {0x1.fff000155549fp-1, 0x1.28a28a03a5ef3p-55}},
    {{0x1.ffeaaaeeee86fp-6, -0x1.cd406fb224ae2p-60}, {0x1.ffc00155527d3p-1, -0x1.3b54492d89b5bp-55}},
    {{0x1.7fdc01032fba9p-5, -0x1.599bdf46e997ap-59}, {0x1.ff7006bfdf99fp-1, -0x1.8b3b560648d5fp-56}},
    {{0x1.ffaaaeeed4edbp-5, -0x1.2d16d32684b69p-59}, {0x1.ff0015549f4d3p-1, 0x1.328387b99426fp-55}},
    {{0x1.3facb12d1755bp-4, -0x1.921915299468bp-58}, {0x1.fe7034129ef6fp-1, -0x1.cbf4337c96f97p-57}},
    {{0x1.7f701032550e4p-4, 0x1.afc2d1800501ap-60}, {0x1.fdc06bf7e6b9bp-1, 0x1.31902b535f8dbp-55}},
    {{0x1.bf1b78568391dp-4, 0x1.e91841dea4cc8p-58}, {0x1.fcf0c800e99b1p-1, 0x1.ea3d786d186acp-57}},
    {{0x1.feaaeee86ee36p-4, -0x1.afcb2bcc6f03bp-59}, {0x1.fc015527d5bd3p-1, 0x1.b68f35094efb8p-55}},
    {{0x1.1f0d3d7afceafp-3, -0x1.6ef95099769a5p-57}, {0x1.faf22263c4bd3p-1, -0x1.52ace133a2769p-58}},
    {{0x1.3eb312c5d66cbp-3, 0x1.47d666b66cb91p-57}, {0x1.f9c340a7cc428p-1, 0x1.c5b6b063b7462p-55}},
    {{0x1.5e44fcfa126f3p-3, -0x1.6f443063f89b6p-57}, {0x1.f874c2e1eecf6p-1, -0x1.c6514e1332b16p-55}},
    {{0x1.7dc102fbaf2b5p-3, 0x1.5ab50e23c97c3p-59}, {0x1.f706bdf9ece1cp-1, -0x1.698c80c36dcb4p-55}},
    {{0x1.9d252d0cec312p-3, 0x1.9c43d80b1137dp-58}, {0x1.f57948cff6797p-1, 0x1.e3a0d3e03b1d4p-57}},
    {{0x1.bc6f84edc6199p-3, 0x1.9c1a56a7b0cabp-57}, {0x1.f3cc7c3b3d16ep-1, -0x1.21a3ad28a3494p-57}},
    {{0x1.db9e15fb5a5dp-3, -0x1.32e20d6cc6fc2p-57}, {0x1.f20073086649fp-1, 0x1.b940416c1984bp-56}},
    {{0x1.faaeed4f31577p-3, -0x1.15d88508e32b8p-57}, {0x1.f01549f7deea1p-1, 0x1.d3c1e99e5cafdp-55}},
    {{0x1.0cd00cef36436p-2, -0x1.9fb0a0c93e2b4p-56}, {0x1.ee0b1fbc0f11cp-1, -0x1.bfd2380bbc3b1p-59}},
    {{0x1.1c37d64c6b876p-2, 0x1.46076fe0dcff4p-56}, {0x1.ebe214f76efa8p-1, -0x1.02f9f12ba543ep-55}},
    {{0x1.2b8ddc43eb49fp-2, 0x1.1553899f2d807p-57}, {0x1.e99a4c3a7cd83p-1, -0x1.2264b1bc53ce8p-55}},
    {{0x1.3ad129769d3d8p-2, 0x1.03d550487839ap-63}, {0x1.e733ea0193d4p-1, -0x1.6428b3546ce13p-55}},
    {{0x1.4a00c9b0f3d2p-2, 0x1.823ba6bb08eadp-56}, {0x1.e4af14b2a449cp-1, -0x1.68ca02e8a6833p-55}},
    {{0x1.591bc9fa2f597p-2, 0x1.7c74bac3fe0cbp-57}, {0x1.e20bf49acd6c1p-1, -0x1.660aec7ef636bp-58}},
    {{0x1.682138a38d7f7p-2, -0x1.d889202444aadp-56}, {0x1.df4ab3ebd875ep-1, -0x1.e2d8a7e6736c4p-55}},
    {{0x1.7710255764214p-2, -0x1.6ead7314bb6cep-57}, {0x1.dc6b7eb995912p-1, 0x1.4b364776dcd35p-58}},
    {{0x1.85e7a12826949p-2, 0x1.8a40e9b5facep-56}, {0x1.d96e82f71a9dcp-1, 0x1.ff61bd5d2039dp-55}},
    {{0x1.94a6be9f546c5p-2, -0x1.69ce13e683f58p-56}, {0x1.d653f073e404p-1, -0x1.76236434bec37p-55}},
    {{0x1.a34c91cc50ccap-2, -0x1.a310e3b50cecdp-58}, {0x1.d31bf8d8d7c06p-1, 0x1.e60dd3089cbddp-56}},
    {{0x1.b1d8305321617p-2, -0x1.ae242cb99f519p-56}, {0x1.cfc6cfa52ad9fp-1, 0x1.8b5b5508f2a0dp-55}},
    {{0x1.c048b17b140a3p-2, 0x1.19fe6757e9fa7p-57}, {0x1.cc54aa2b2972ep-1, 0x1.4ee162ba83a98p-57}},
    {{0x1.ce9d2e3d4a51fp-2, -0x1.2fc8a12dae298p-57}, {0x1.c8c5bf8ce1a84p-1, 0x1.ab3d1a1590123p-56}},
    {{0x1.dcd4c15329c9ap-2, 0x1.0d4c6e171fd9ap-56}, {0x1.c51a48b8b175ep-1, -0x1.1bbb43b9aa88p-57}},
    {{0x1.eaee8744b05fp-2, -0x1.789b43c9b027dp-58}, {0x1.c1528065b7d5p-1, -0x1.892111312e828p-55}},
    {{0x1.f8e99e76abc97p-2, 0x1.9d950af2d00a3p-58}, {0x1.bd6ea310294f5p-1, 0x1.31bbcc88c109dp-56}},
    {{0x1.0362939c69955p-1, -0x1.2d8cd78397b01p-55}, {0x1.b96eeef58840ep-1, 0x1.45a3cc78fadep-58}},
    {{0x1.0a4021e9e1001p-1, -0x1.6f643a13914f6p-55}, {0x1.b553a410c104ep-1, 0x1.8ff7947027a15p-58}},
    {{0x1.110d0c4b69c3bp-1, 0x1.d918998809981p-55}, {0x1.b11d04162a4c6p-1, 0x1.1dd561efbc0c2p-56}},
    {{0x1.17c8e5f2eedbp-1, 0x1.35e57102e2488p-57}, {0x1.accb526f69de5p-1, 0x1.8fb6a8dd6b6ccp-55}},
    {{0x1.1e7343236574cp-1, 0x1.22a3fa4f41d5ap-56}, {0x1.a85ed4373e02dp-1, 0x1.9be06385ec792p-57}},
    {{0x1.250bb93788bbbp-1, 0x1.ea3d02457bccep-56}, {0x1.a3d7d0352bdcfp-1, -0x1.68dbaeca19669p-55}},
    {{0x1.2b91dea88421ep-1, -0x1.fa371db216abp-55}, {0x1.9f368ed912f85p-1, -0x1.1d200c5791606p-55}},
    {{0x1.32054b148bc4fp-1, 0x1.f6b42095a135bp-55}, {0x1.9a7b5a36a6514p-1, 0x1.722cfcc9fa7a9p-55}},
    {{0x1.386597456282bp-1, -0x1.10fada93b07a8p-56}, {0x1.95a67e00cb1fdp-1, -0x1.0befda21f862dp-55}},
    {{0x1.3eb25d36cd53ap-1, -0x1.be570e1570fcp-58}, {0x1.90b84784ddaf7p-1, -0x1.0feb10ab93b87p-56}},
    {{0x1.44eb381cf386bp-1, -0x1.3ed6c1e6a5505p-55}, {0x1.8bb105a5dc9p-1, 0x1.863e03e9474c1p-55}},
    {{0x1.4b0fc46aab761p-1, 0x1.0da05738cc59cp-61}, {0x1.869108d77a6c6p-1, 0x1.338ffe2bfe9ddp-56}},
    {{0x1.511f9fd7b351cp-1, -0x1.5c0e861c48831p-55}, {0x1.8158a31916d5dp-1, -0x1.de8b90b8228dep-57}},
    {{0x1.571a6966d59b3p-1, 0x1.c843b4d0fb197p-58}, {0x1.7c0827f09e54fp-1, -0x1.c73d6d72aee68p-57}},
    {{0x1.5cffc16bf8f0dp-1, 0x1.96cb370eb578ap-55}, {0x1.769fec655211fp-1, -0x1.827d5cf8c68c5p-57}},
    {{0x1.62cf49921ac79p-1, -0x1.edd9855b6241ap-55}, {0x1.712046fa77678p-1, 0x1.425b0a5029c81p-55}},
    {{0x1.6888a4e134b2fp-1, -0x1.6b7d37644d5e6p-55}, {0x1.6b898fa9efb5dp-1, 0x1.15ac786ccf4b2p-56}},
    {{0x1.6e2b77c40bde1p-1, -0x1.0e729857fad53p-56}, {0x1.65dc1fdeb8cbap-1, -0x1.97c1b47337c77p-58}},
};

// 1/n!, n = 0..30.
inline constexpr DoubleDouble kInvFact[31] = {
    {0x1p+0, 0x0p+0}, // 1/0!
    {0x1p+0, 0x0p+0}, // 1/1!
    {0x1p-1, 0x0p+0}, // 1/2!
    {0x1.5555555555555p-3, 0x1.5555555555555p-57}, // 1/3!
    {0x1.5555555555555p-5, 0x1.5555555555555p-59}, // 1/4!
    {0x1.1111111111111p-7, 0x1.1111111111111p-63}, // 1/5!
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65}, // 1/6!
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73}, // 1/7!
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76}, // 1/8!
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6cp-73}, // 1/9!
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76}, // 1/10!
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80}, // 1/11!
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83}, // 1/12!
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87}, // 1/13!
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92}, // 1/14!
    {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97}, // 1/15!
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101}, // 1/16!
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103}, // 1/17!
    {0x1.6827863b97d97p-53, 0x1.eec01221a8b0bp-107}, // 1/18!
    {0x1.2f49b46814157p-57, 0x1.2650f61dbdcb4p-112}, // 1/19!
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120}, // 1/20!
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120}, // 1/21!
    {0x1.0ce396db7f853p-70, -0x1.aebcdbd20331cp-124}, // 1/22!
    {0x1.761b41316381ap-75, -0x1.3423c7d91404fp-130}, // 1/23!
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135}, // 1/24!
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139}, // 1/25!
    {0x1.88e85fc6a4e5ap-89, -0x1.71c37ebd1654p-143}, // 1/26!
    {0x1.d1ab1c2dccea3p-94, 0x1.054d0c78aea14p-149}, // 1/27!
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153}, // 1/28!
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157}, // 1/29!
    {0x1.3932c5047d60ep-108, 0x1.832b7b530a627p-162}, // 1/30!
};

// 1/n, n = 1..40 (entry n-1).
inline constexpr DoubleDouble kInv[40] = {
    {0x1p+0, 0x0p+0}, // 1/1
    {0x1p-1, 0x0p+0}, // 1/2
    {0x1.5555555555555p-2, 0x1.5555555555555p-56}, // 1/3
    {0x1p-2, 0x0p+0}, // 1/4
    {0x1.999999999999ap-3, -0x1.999999999999ap-57}, // 1/5
    {0x1.5555555555555p-3, 0x1.5555555555555p-57}, // 1/6
    {0x1.2492492492492p-3, 0x1.2492492492492p-57}, // 1/7
    {0x1p-3, 0x0p+0}, // 1/8
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58}, // 1/9
    {0x1.999999999999ap-4, -0x1.999999999999ap-58}, // 1/10
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59}, // 1/11
    {0x1.5555555555555p-4, 0x1.5555555555555p-58}, // 1/12
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58}, // 1/13
    {0x1.2492492492492p-4, 0x1.2492492492492p-58}, // 1/14
    {0x1.1111111111111p-4, 0x1.1111111111111p-60}, // 1/15
    {0x1p-4, 0x0p+0}, // 1/16
    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61}, // 1/17
    {0x1.c71c71c71c71cp-5, 0x1.c71c71c71c71cp-59}, // 1/18
    {0x1.af286bca1af28p-5, 0x1.af286bca1af28p-59}, // 1/19
    {0x1.999999999999ap-5, -0x1.999999999999ap-59}, // 1/20
    {0x1.8618618618618p-5, 0x1.8618618618618p-59}, // 1/21
    {0x1.745d1745d1746p-5, -0x1.745d1745d1746p-60}, // 1/22
    {0x1.642c8590b2164p-5, 0x1.642c8590b2164p-60}, // 1/23
    {0x1.5555555555555p-5, 0x1.5555555555555p-59}, // 1/24
    {0x1.47ae147ae147bp-5, -0x1.eb851eb851eb8p-61}, // 1/25
    {0x1.3b13b13b13b14p-5, -0x1.3b13b13b13b14p-59}, // 1/26
    {0x1.2f684bda12f68p-5, 0x1.2f684bda12f68p-59}, // 1/27
    {0x1.2492492492492p-5, 0x1.2492492492492p-59}, // 1/28
    {0x1.1a7b9611a7b96p-5, 0x1.1a7b9611a7b96p-61}, // 1/29
    {0x1.1111111111111p-5, 0x1.1111111111111p-61}, // 1/30
    {0x1.0842108421084p-5, 0x1.0842108421084p-60}, // 1/31
    {0x1p-5, 0x0p+0}, // 1/32
    {0x1.f07c1f07c1f08p-6, -0x1.f07c1f07c1f08p-61}, // 1/33
    {0x1.e1e1e1e1e1e1ep-6, 0x1.e1e1e1e1e1e1ep-62}, // 1/34
    {0x1.d41d41d41d41dp-6, 0x1.075075075075p-60}, // 1/35
    {0x1.c71c71c71c71cp-6, 0x1.c71c71c71c71cp-60}, // 1/36
    {0x1.bacf914c1badp-6, -0x1.bacf914c1badp-60}, // 1/37
    {0x1.af286bca1af28p-6, 0x1.af286bca1af28p-60}, // 1/38
    {0x1.a41a41a41a41ap-6, 0x1.069069069069p-60}, // 1/39
    {0x1.999999999999ap-6, -0x1.999999999999ap-60}, // 1/40
};

}  // namespace kivrel::core::tables
