// ln x and ln(1 + y) inline, for the per-step work (table lookups at a step's energy, msc
// sampling), where the library call and the registers it clobbers cost as much as the rest of
// the lookup.
//
// x = 2^k m with m from about 0.707 to 1.414, within half a cell of a point c of a table of 128
// (the top 7 bits of the mantissa, rounded, pick the cell): ln x = k ln2 + ln c + ln(1 + r),
// r = (m - c) / c, |r| <= 2^-8. m - c is exact (Sterbenz); each c is a double near its cell's
// centre for which c times the rounded 1/c is 1 within 2^-66, so r costs one multiplication and
// carries one rounding. ln(1 + r) from its Taylor series to r^7 (the next term is below
// 2^-59 r); ln c and ln 2 as sums of two doubles. The cell around 1 has c = 1, so x near 1 gives
// r = x - 1 exactly, and |k ln2| is never close to |ln c|. Error within about 1 ulp (tested
// against the long double logarithm).
//
// Anything but a positive normal finite x (0, subnormals, negatives, inf, NaN) is std::log
// itself: the same -inf, NaN and errno as before, so the finite-value checks still see them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "G4Types.hh"

namespace G4FastLogDetail {
struct Point {
  G4double c;       // the cell's point
  G4double invC;    // 1/c rounded
  G4double logCHi;  // ln c, leading double
  G4double logCLo;  // ln c - logCHi
};
// made by tools/fastlog/make_log_table.py; cell j: bits within 2^44 of kOffset + j 2^45
inline constexpr Point kTable[128] = {
    {0x1.6a000000004d9p-1, 0x1.6a13cd1536db7p+0, -0x1.630030b3a9e93p-2, 0x1.c3b9ef289cc28p-57},
    {0x1.6c0000000082dp-1, 0x1.6816816816000p+0, -0x1.5d5bddf594830p-2, 0x1.6541147c338a2p-56},
    {0x1.6dffffffff662p-1, 0x1.661ec6a512c62p+0, -0x1.57bf753c8ece3p-2, -0x1.6d3b4e381bcafp-58},
    {0x1.6ffffffffff5fp-1, 0x1.642c8590b2200p+0, -0x1.522ae0738a598p-2, 0x1.8f7e9b3875979p-57},
    {0x1.72000000005d0p-1, 0x1.623fa77015cafp+0, -0x1.4c9e09e171c26p-2, 0x1.a8eec2d389699p-57},
    {0x1.73ffffffff577p-1, 0x1.6058160582000p+0, -0x1.4718dc271e11bp-2, -0x1.8fb4c2f0d6eefp-60},
    {0x1.75ffffffffe7dp-1, 0x1.5e75bb8d01752p+0, -0x1.419b423d5ecebp-2, 0x1.194e3c9ad4f61p-56},
    {0x1.780000000005ep-1, 0x1.5c9882b931000p+0, -0x1.3c25277333084p-2, 0x1.2ad27e50a0ec6p-56},
    {0x1.7a00000000008p-1, 0x1.5ac056b015ab9p+0, -0x1.36b6776be1101p-2, -0x1.0356905886f72p-56},
    {0x1.7bffffffff835p-1, 0x1.58ed230816000p+0, -0x1.314f1e1d371e4p-2, 0x1.3d699090943dcp-56},
    {0x1.7e00000000926p-1, 0x1.571ed3c506302p+0, -0x1.2bef07cdc7acep-2, 0x1.a305bbc5336bep-56},
    {0x1.7fffffffffffdp-1, 0x1.5555555555558p+0, -0x1.269621134db9ap-2, -0x1.e0efadd9db04bp-56},
    {0x1.8200000000502p-1, 0x1.5390948f40b83p+0, -0x1.214456d0eab8bp-2, -0x1.2b979dc10640cp-56},
    {0x1.83ffffffff6e8p-1, 0x1.51d07eae30000p+0, -0x1.1bf99635a8395p-2, 0x1.12aeb81e49223p-57},
    {0x1.8600000000eaap-1, 0x1.5015015014372p+0, -0x1.16b5ccbacd4f3p-2, 0x1.392e2fe695dafp-56},
    {0x1.87ffffffffcbfp-1, 0x1.4e5e0a72f0800p+0, -0x1.1178e8227ecfcp-2, 0x1.0e63a5eb98691p-57},
    {0x1.89ffffffffb5fp-1, 0x1.4cab88725b357p+0, -0x1.0c42d67616eebp-2, 0x1.14c02d9afd6f6p-57},
    {0x1.8bfffffffff3ap-1, 0x1.4afd6a052c000p+0, -0x1.07138604d5a62p-2, -0x1.cdb16ed509138p-56},
    {0x1.8e00000000697p-1, 0x1.49539e3b2caf3p+0, -0x1.01eae5626b59dp-2, 0x1.d342e11f01c73p-56},
    {0x1.9000000000096p-1, 0x1.47ae147ae1400p+0, -0x1.f991c6cb3b079p-3, -0x1.f665066fbc0a2p-57},
    {0x1.9200000000761p-1, 0x1.460cbc7f5c99ep+0, -0x1.ef5ade4dcda4ep-3, -0x1.3bfbec56fc379p-57},
    {0x1.93ffffffff881p-1, 0x1.446f86562e000p+0, -0x1.e530effe73612p-3, -0x1.2276047983042p-59},
    {0x1.95ffffffffdcap-1, 0x1.42d6625d52149p+0, -0x1.db13db0d49467p-3, -0x1.34e08f857143ap-57},
    {0x1.97ffffffffb05p-1, 0x1.4141414141800p+0, -0x1.d1037f265777bp-3, -0x1.6062924c0b1a2p-57},
    {0x1.9a0000000055bp-1, 0x1.3fb013fb00fcep+0, -0x1.c6ffbc6eff4b0p-3, -0x1.31f7394ab2f8dp-57},
    {0x1.9c00000000babp-1, 0x1.3e22cbce4a000p+0, -0x1.bd087383b9eadp-3, -0x1.dd35610ed16d7p-60},
    {0x1.9dffffffff2f2p-1, 0x1.3c995a47bb5e3p+0, -0x1.b31d8575c0ed1p-3, -0x1.e1acdc3725686p-60},
    {0x1.a00000000001ap-1, 0x1.3b13b13b13b00p+0, -0x1.a93ed3c8ad963p-3, -0x1.bcafa9de98203p-57},
    {0x1.a1fffffffff2fp-1, 0x1.3991c2c188000p+0, -0x1.9f6c407089a64p-3, -0x1.35a19606e67efp-59},
    {0x1.a3ffffffff556p-1, 0x1.3813813814000p+0, -0x1.95a5adcf7357fp-3, -0x1.142c50d437a3dp-58},
    {0x1.a600000000236p-1, 0x1.3698df3de05a7p+0, -0x1.8beafeb38f3d1p-3, -0x1.4afc18d280130p-57},
    {0x1.a800000000109p-1, 0x1.3521cfb2b7800p+0, -0x1.823c165519ec2p-3, 0x1.1232ce705a781p-57},
    {0x1.aa00000000543p-1, 0x1.33ae45b57b8e5p+0, -0x1.7898d85443328p-3, 0x1.e7c4e73d5ee05p-57},
    {0x1.abfffffffeaafp-1, 0x1.323e34a2b2000p+0, -0x1.6f0128b75d0bcp-3, 0x1.8de59b7f5166cp-57},
    {0x1.adffffffff325p-1, 0x1.30d190130daadp+0, -0x1.6574ebe8c5074p-3, -0x1.26086ce7d65a3p-57},
    {0x1.affffffffff28p-1, 0x1.2f684bda13000p+0, -0x1.5bf406b5441b2p-3, 0x1.1f5b44bcdf7e7p-61},
    {0x1.b2000000000d9p-1, 0x1.2e025c04b8000p+0, -0x1.527e5e4a1b18dp-3, 0x1.71a9681f95bfdp-61},
    {0x1.b40000000124fp-1, 0x1.2c9fb4d812000p+0, -0x1.4913d83335f61p-3, 0x1.0d5603abef135p-58},
    {0x1.b600000000bf2p-1, 0x1.2b404ad012317p+0, -0x1.3fb45a598f0f1p-3, 0x1.c2c80fd9a31a1p-60},
    {0x1.b8000000003dep-1, 0x1.29e4129e41000p+0, -0x1.365fcb0157e16p-3, -0x1.7d411a65b44adp-58},
    {0x1.b9ffffffffc81p-1, 0x1.288b01288b26bp+0, -0x1.2d1610c86916dp-3, 0x1.8a78a75e5ab52p-58},
    {0x1.bc00000000ad7p-1, 0x1.27350b8812000p+0, -0x1.23d712a499002p-3, 0x1.6e3815e941d69p-57},
    {0x1.bdffffffffa3dp-1, 0x1.25e22708096bdp+0, -0x1.1aa2b7e24119fp-3, 0x1.14d928d38c0b5p-61},
    {0x1.bffffffffffebp-1, 0x1.24924924924a0p+0, -0x1.1178e8227e4dcp-3, 0x1.0e63a5f01b491p-58},
    {0x1.c200000000b02p-1, 0x1.23456789ab5bfp+0, -0x1.08598b59e07eep-3, 0x1.fd4ba0bc03977p-57},
    {0x1.c3ffffffff8f0p-1, 0x1.21fb781220000p+0, -0x1.fe89139dc1566p-4, 0x1.ac9f41f5f9393p-58},
    {0x1.c5fffffffbdd7p-1, 0x1.20b470c67eaebp+0, -0x1.ec739830c6606p-4, 0x1.24709201aa6cfp-59},
    {0x1.c7fffffffff1cp-1, 0x1.1f7047dc12000p+0, -0x1.da72763844ea2p-4, -0x1.401fa717b3019p-58},
    {0x1.ca00000001de7p-1, 0x1.1e2ef3b3fa5c5p+0, -0x1.c885801bb3fb7p-4, 0x1.b9ca540dbd4bfp-62},
    {0x1.cc000000001ccp-1, 0x1.1cf06ada28000p+0, -0x1.b6ac88dad4b1cp-4, 0x1.0057eecdca59fp-59},
    {0x1.cdffffffffa74p-1, 0x1.1bb4a4046f091p+0, -0x1.a4e7640b1ed65p-4, -0x1.9171c397fe622p-60},
    {0x1.cffffffffff52p-1, 0x1.1a7b9611a7c00p+0, -0x1.9335e5d594f89p-4, 0x1.478a857004cb7p-58},
    {0x1.d200000000964p-1, 0x1.19453808c9cf1p+0, -0x1.8197e2f409166p-4, 0x1.51c99919cc883p-58},
    {0x1.d3ffffffff2bfp-1, 0x1.1811811812000p+0, -0x1.700d30aeb34e1p-4, 0x1.72565ec9cdd05p-61},
    {0x1.d5ffffffff24bp-1, 0x1.16e0689427b9bp+0, -0x1.5e95a4d980940p-4, -0x1.95b0ef3682c61p-61},
    {0x1.d7ffffffffe63p-1, 0x1.15b1e5f752800p+0, -0x1.4d3115d208cacp-4, -0x1.769f42c90c2ccp-58},
    {0x1.da00000000610p-1, 0x1.1485f0e0ac9b2p+0, -0x1.3bdf5a7d1ba01p-4, 0x1.867d188aa3505p-59},
    {0x1.dc00000000df2p-1, 0x1.135c81135c000p+0, -0x1.2aa04a4469fa5p-4, 0x1.d15d38627a3f7p-58},
    {0x1.de000000002bap-1, 0x1.12358e75d2ea3p+0, -0x1.1973bd1463e0ap-4, 0x1.7b79c363ca04cp-58},
    {0x1.e00000000001ep-1, 0x1.1111111111100p+0, -0x1.08598b59e3907p-4, 0x1.dd70099029f32p-58},
    {0x1.e200000001a7ap-1, 0x1.0fef010fee121p+0, -0x1.eea31c004f67ep-5, 0x1.7daf7b4a0dac9p-60},
    {0x1.e3ffffffff9dbp-1, 0x1.0ecf56be6a000p+0, -0x1.ccb73cdde1accp-5, 0x1.e48fb025cefd4p-59},
    {0x1.e600000000335p-1, 0x1.0db20a88f44cep+0, -0x1.aaef2d0fadaedp-5, -0x1.69e2a0e6ab59ap-59},
    {0x1.e80000000040dp-1, 0x1.0c9714fbcd800p+0, -0x1.894aa149f6f43p-5, -0x1.a8be978a2a23dp-60},
    {0x1.e9ffffffffd1dp-1, 0x1.0b7e6ec259f5bp+0, -0x1.67c94f2d4eb9bp-5, -0x1.05055166a7fd8p-60},
    {0x1.ebfffffffe3a7p-1, 0x1.0a6810a682000p+0, -0x1.466aed42fbbeap-5, 0x1.cdd6f48e6137ep-59},
    {0x1.ee0000000115ep-1, 0x1.0953f39010000p+0, -0x1.252f32f8bf83fp-5, 0x1.947f77e215916p-59},
    {0x1.f0000000000f8p-1, 0x1.0842108421000p+0, -0x1.0415d89e73444p-5, -0x1.c05cf1d853622p-59},
    {0x1.f20000000064bp-1, 0x1.073260a47f473p+0, -0x1.c63d2ec13dbe8p-6, -0x1.2ee75ec95ea4bp-60},
    {0x1.f40000000130bp-1, 0x1.0624dd2f1a000p+0, -0x1.8492528c65abfp-6, 0x1.d192cd691fa67p-60},
    {0x1.f60000000407ap-1, 0x1.05197f7d7127bp+0, -0x1.432a9258fd467p-6, 0x1.1fd43c8af575cp-61},
    {0x1.f7ffffffff85fp-1, 0x1.0410410410800p+0, -0x1.0205658945047p-6, -0x1.27c8e8b98e71fp-60},
    {0x1.f9ffffffff5c9p-1, 0x1.03091b51f6355p+0, -0x1.82448a38b382bp-7, 0x1.77951714c7b86p-61},
    {0x1.fc000000007f0p-1, 0x1.0204081020000p+0, -0x1.010157586de71p-7, -0x1.46662f417ced0p-62},
    {0x1.fe000000013f2p-1, 0x1.0101010100603p+0, -0x1.00805594e8832p-8, -0x1.ed5a394ae0053p-62},
    {0x1.0000000000000p+0, 0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.0200000000305p+0, 0x1.fc07f01fc01fep-1, 0x1.fe02a6b13668bp-8, -0x1.f029c91f82fdfp-66},
    {0x1.03ffffffffbf0p+0, 0x1.f81f81f820000p-1, 0x1.fc0a8b0fa03e4p-7, -0x1.83092e59642a1p-62},
    {0x1.05ffffffffec7p+0, 0x1.f44659e4a44c7p-1, 0x1.7b91b07d564a5p-6, 0x1.a2ab8ecc7620ep-60},
    {0x1.07fffffffff7cp+0, 0x1.f07c1f07c2000p-1, 0x1.f829b0e781300p-6, 0x1.33e3f04d1ef23p-60},
    {0x1.09ffffffffd57p+0, 0x1.ecc07b301f1aep-1, 0x1.39e87b9fe6b73p-5, -0x1.779d5052f39cep-61},
    {0x1.0bffffffffb4ap+0, 0x1.e9131abf0c000p-1, 0x1.77458f6324cfcp-5, 0x1.18d3ca36b9296p-59},
    {0x1.0e00000000103p+0, 0x1.e573ac901e3a2p-1, 0x1.b42dd71199071p-5, 0x1.8338d90936ca9p-64},
    {0x1.1000000000011p+0, 0x1.e1e1e1e1e1e00p-1, 0x1.f0a30c01164a6p-5, 0x1.85f325c5b7acdp-59},
    {0x1.12000000003bfp+0, 0x1.de5d6e3f88000p-1, 0x1.16536eea3b2e1p-4, -0x1.79da3eee22cdap-60},
    {0x1.1400000000114p+0, 0x1.dae6076b98000p-1, 0x1.341d7961be1d1p-4, -0x1.b599f229becbbp-58},
    {0x1.15ffffffffe7ap+0, 0x1.d77b654b82ec9p-1, 0x1.51b073f0601cdp-4, 0x1.ca2830ee17f14p-59},
    {0x1.17ffffffffdadp+0, 0x1.d41d41d41d800p-1, 0x1.6f0d28ae5494cp-4, -0x1.906d992153992p-58},
    {0x1.19ffffffff845p+0, 0x1.d0cb58f6ecd32p-1, 0x1.8c345d6312ad8p-4, 0x1.579b35f393ebep-58},
    {0x1.1bffffffffcf3p+0, 0x1.cd8568903a000p-1, 0x1.a926d3a4aa963p-4, 0x1.942f489b50ea9p-58},
    {0x1.1dffffffffbd3p+0, 0x1.ca4b3055ee842p-1, 0x1.c5e548f5b8b75p-4, 0x1.b07b0a747ed0dp-59},
    {0x1.2000000000012p+0, 0x1.c71c71c71c700p-1, 0x1.e27076e2af3e6p-4, -0x1.61578001e8162p-60},
    {0x1.21ffffffffb78p+0, 0x1.c3f8f01c40000p-1, 0x1.fec9131dbaabbp-4, -0x1.5746b9b81b36cp-58},
    {0x1.2400000000092p+0, 0x1.c0e070381c000p-1, 0x1.0d77e7cd09259p-3, 0x1.9a5dc5e8c30acp-57},
    {0x1.25fffffffff1ep+0, 0x1.bdd2b8994084ep-1, 0x1.1b72ad52f617ap-3, -0x1.38aec6164e54ep-58},
    {0x1.28000000001e1p+0, 0x1.bacf914c1b800p-1, 0x1.29552f8200223p-3, 0x1.301771c163dbfp-57},
    {0x1.2a00000000216p+0, 0x1.b7d6c3dda3077p-1, 0x1.371fc201e9dcap-3, 0x1.1dfec0738e0fap-58},
    {0x1.2bffffffffcc7p+0, 0x1.b4e81b4e82000p-1, 0x1.44d2b6ccb671ep-3, 0x1.9f4f653c51f88p-57},
    {0x1.2e00000000097p+0, 0x1.b2036406c8000p-1, 0x1.526e5e3a1b838p-3, -0x1.746ff8a4b0d3ap-57},
    {0x1.2ffffffffff68p+0, 0x1.af286bca1b000p-1, 0x1.5ff3070a78fd4p-3, -0x1.bc60efb046f6ep-58},
    {0x1.31ffffffffc99p+0, 0x1.ac5701ac574dep-1, 0x1.6d60fe719bb57p-3, 0x1.d39b0ea2b6d21p-59},
    {0x1.34000000002b5p+0, 0x1.a98ef606a6000p-1, 0x1.7ab890210eb09p-3, 0x1.be36b2c260608p-59},
    {0x1.35ffffffff861p+0, 0x1.a6d01a6d024d2p-1, 0x1.87fa0652096b7p-3, 0x1.80e9d7e4f68fap-57},
    {0x1.37ffffffffd1bp+0, 0x1.a41a41a41a800p-1, 0x1.9525a9cf443b4p-3, 0x1.d904c1cf3ee26p-57},
    {0x1.39ffffffff32dp+0, 0x1.a16d3f97a5c0ep-1, 0x1.a23bc1fe261bep-3, 0x1.a473eb04b3ac8p-57},
    {0x1.3bffffffff6bep+0, 0x1.9ec8e95104000p-1, 0x1.af3c94e8083f3p-3, -0x1.398cffa6c1985p-58},
    {0x1.3dffffffffc8ap+0, 0x1.9c2d14ee4a57ep-1, 0x1.bc286742d768cp-3, 0x1.9e00bb5ce69d7p-59},
    {0x1.3fffffffffffbp+0, 0x1.99999999999a0p-1, 0x1.c8ff7c79a9a02p-3, -0x1.4f689f8434112p-57},
    {0x1.4200000000ad5p+0, 0x1.970e4f80caac1p-1, 0x1.d5c216b500076p-3, 0x1.4e771717ab2b3p-57},
    {0x1.44000000007e9p+0, 0x1.948b0fcd6e000p-1, 0x1.e27076e2b24e6p-3, -0x1.6157809e20162p-59},
    {0x1.45fffffffffbfp+0, 0x1.920fb49d0e279p-1, 0x1.ef0adcbdc579ep-3, -0x1.76a44b89a6ad5p-61},
    {0x1.48000000000cdp+0, 0x1.8f9c18f9c1800p-1, 0x1.fb9186d5e432bp-3, -0x1.caaae64f85acbp-57},
    {0x1.4a00000001127p+0, 0x1.8d3018d30042ep-1, 0x1.0402594b5057ap-2, 0x1.0b5848e736ff1p-56},
    {0x1.4bffffffff5a0p+0, 0x1.8acb90f6c0000p-1, 0x1.0a324e27370e3p-2, 0x1.7dcfde6061c03p-56},
    {0x1.4e0000000222dp+0, 0x1.886e5f0ab8822p-1, 0x1.1058bf9aeb39cp-2, 0x1.82af8f21fff68p-56},
    {0x1.5000000000015p+0, 0x1.8618618618600p-1, 0x1.1675cababa64ep-2, 0x1.ce63eab873717p-61},
    {0x1.5200000000bb3p+0, 0x1.83c977ab2b171p-1, 0x1.1c898c169bd6dp-2, -0x1.a0cd89bac6823p-56},
    {0x1.53ffffffff907p+0, 0x1.8181818182000p-1, 0x1.22941fbcf6466p-2, -0x1.76f5eb172a8afp-56},
    {0x1.55fffffffff55p+0, 0x1.7f405fd018000p-1, 0x1.2895a13de84a3p-2, 0x1.7ad24c13d040ep-56},
    {0x1.57ffffffffe27p+0, 0x1.7d05f417d0800p-1, 0x1.2e8e2bae117b1p-2, -0x1.8f4cdb96dddf9p-56},
    {0x1.5a00000000eb7p+0, 0x1.7ad2208e0dca7p-1, 0x1.347dd9a98a8e1p-2, 0x1.a8fdefe26a181p-56},
    {0x1.5c0000000046bp+0, 0x1.78a4c8178a000p-1, 0x1.3a64c556952eap-2, -0x1.c686519eef97cp-57},
    {0x1.5e0000000024ap+0, 0x1.767dce434a73ep-1, 0x1.404308686ae96p-2, 0x1.a802f47947bf0p-57},
    {0x1.5ffffffffffc9p+0, 0x1.745d1745d1780p-1, 0x1.4618bc21c5e22p-2, 0x1.f42decdec9d1dp-56},
    {0x1.62000000007ffp+0, 0x1.724287f46d65fp-1, 0x1.4be5f95778fc2p-2, 0x1.f46d03ba92ebbp-58},
    {0x1.6400000000164p+0, 0x1.702e05c0b8000p-1, 0x1.51aad872dfc2dp-2, 0x1.3927ac15f55e3p-59},
    {0x1.660000000157cp+0, 0x1.6e1f76b4321cep-1, 0x1.57677174597e0p-2, 0x1.647a2d86b91f3p-57},
    {0x1.67ffffffffc22p+0, 0x1.6c16c16c17000p-1, 0x1.5d1bdbf57fecap-2, 0x1.42363839fffe1p-56},
};
// the bits of 0.70703125, the first cell's centre
constexpr std::uint64_t kOffset = 0x3FE6A00000000000;
// ln 2: 42 leading bits (k kLn2Hi exact for every exponent k) and the rest
constexpr G4double kLn2Hi = 0x1.62e42fefa3800p-1;
constexpr G4double kLn2Lo = 0x1.ef35793c76730p-45;

// ln(2^k m) from the bits of a positive normal double; with kExtra, ln(2^k m + extra) for an
// extra below the last bit of 2^k m (the rounding error of 1 + y)
template <bool kExtra>
inline G4double LogOfBits(std::uint64_t bits, G4double extra)
{
  // k and the cell from the bits offset to the first cell's lower edge
  const std::uint64_t t = bits + ((std::uint64_t(1) << 44) - kOffset);
  const std::int64_t k = static_cast<std::int64_t>(t) >> 52;
  const Point& p = kTable[(t >> 45) & 127];
  const std::uint64_t mBits = bits - (t & (std::uint64_t(0xfff) << 52));
  G4double m;
  std::memcpy(&m, &mBits, sizeof m);
  G4double f = m - p.c;
  if constexpr (kExtra) {
    // extra / 2^k, exact: 2^-k from its exponent bits
    const std::uint64_t scaleBits = static_cast<std::uint64_t>(1023 - k) << 52;
    G4double scale;
    std::memcpy(&scale, &scaleBits, sizeof scale);
    f += extra * scale;
  }
  const G4double r = f * p.invC;
  const G4double kd = static_cast<G4double>(k);
  // ln(1 + r) - r
  const G4double r2 = r * r;
  const G4double poly =
      r2 * ((-1. / 2. + r * (1. / 3.)) +
            r2 * ((-1. / 4. + r * (1. / 5.)) + r2 * (-1. / 6. + r * (1. / 7.))));
  // the small parts first; k ln2hi (exact) last, so that k = 0 rounds once
  return kd * kLn2Hi + (p.logCHi + (r + (poly + (kd * kLn2Lo + p.logCLo))));
}
}  // namespace G4FastLogDetail

inline G4double G4FastLog(G4double x)
{
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  // positive normal finite: sign 0, exponent field 1..2046
  constexpr std::uint64_t kSmallest = std::uint64_t(1) << 52, kInf = std::uint64_t(0x7ff) << 52;
  if (bits - kSmallest >= kInf - kSmallest) return std::log(x);
  return G4FastLogDetail::LogOfBits<false>(bits, 0.);
}

// ln(1 + y). 1 + y is formed in double and its rounding error (exact, from the larger and the
// smaller of 1 and y) is added back inside the logarithm, so a small y keeps all its digits.
// Outside -1 < y < 2^50 (and for NaN) it is std::log1p.
inline G4double G4FastLog1p(G4double y)
{
  if (!(y > -1. && y < 0x1p50)) return std::log1p(y);
  const G4double u = 1. + y;
  const G4double err = std::min(1., y) - (u - std::max(1., y));
  std::uint64_t bits;
  std::memcpy(&bits, &u, sizeof bits);
  return G4FastLogDetail::LogOfBits<true>(bits, err);
}
