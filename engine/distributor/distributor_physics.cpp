// Heat gain and condensate of a steam distributor's tubes, the back
// pressures that the distributor and its inlet line oppose to the steam,
// the static pressure of the tubes and the condensate siphon height; with
// the catalogue coefficient tables they use, and the reading of a
// distributor model code.
#include "engine/distributor/distributor_physics.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/catalogue.h"
#include "engine/core/globals.h"
#include "engine/core/rounding.h"

namespace {

// Back-pressure coefficients by header class 0..4, height index (row 0..16)
// and depth index (column 0..17).  They fall along every row and down every
// column.
// One table row a line, as the catalogue lists it.
// clang-format off
constexpr double kBackPressureCoefficients[5][17][18] = {
    {  // class 0
        {11.58, 5.16, 2.92, 1.88, 1.31, 0.974, 0.753, 0.602, 0.493, 0.413, 0.353, 0.305, 0.268, 0.238, 0.213, 0.193, 0.175, 0.161},
        {5.24, 2.38, 1.379, 0.9131, 0.6557, 0.5032, 0.4015, 0.3317, 0.2798, 0.2411, 0.2118, 0.1875, 0.1691, 0.1537, 0.1404, 0.1304, 0.1203, 0.113},
        {3.03, 1.394, 0.8209, 0.5544, 0.4065, 0.3189, 0.26, 0.2197, 0.1892, 0.1662, 0.1488, 0.134, 0.123, 0.1136, 0.1053, 0.09942, 0.09288, 0.08846},
        {2.02, 0.9385, 0.5593, 0.3832, 0.2854, 0.2275, 0.1885, 0.162, 0.1416, 0.1262, 0.1146, 0.1045, 0.0972, 0.09082, 0.08513, 0.08135, 0.07669, 0.0738},
        {1.47, 0.6882, 0.414, 0.2869, 0.2162, 0.1746, 0.1465, 0.1276, 0.1129, 0.1017, 0.09339, 0.086, 0.08082, 0.07621, 0.07204, 0.06952, 0.066, 0.06404},
        {1.15, 0.5415, 0.3281, 0.2294, 0.1745, 0.1423, 0.1206, 0.1061, 0.09472, 0.08608, 0.07973, 0.07397, 0.07008, 0.06656, 0.06332, 0.06157, 0.05877, 0.05739},
        {0.937, 0.4434, 0.2703, 0.1904, 0.146, 0.12, 0.1025, 0.09093, 0.08183, 0.0749, 0.06988, 0.06524, 0.06222, 0.05944, 0.05686, 0.05563, 0.05335, 0.05237},
        {0.798, 0.3791, 0.2322, 0.1645, 0.1269, 0.105, 0.09025, 0.08059, 0.07296, 0.06716, 0.06301, 0.05912, 0.05668, 0.0544, 0.05227, 0.05138, 0.04945, 0.04874},
        {0.701, 0.334, 0.2054, 0.1462, 0.1133, 0.09425, 0.08143, 0.07311, 0.06651, 0.06151, 0.05796, 0.0546, 0.05257, 0.05065, 0.04883, 0.04819, 0.04651, 0.046},
        {0.632, 0.3019, 0.1862, 0.133, 0.1035, 0.08646, 0.07501, 0.06763, 0.06177, 0.05733, 0.05422, 0.05124, 0.0495, 0.04783, 0.04624, 0.04578, 0.04429, 0.04392},
        {0.582, 0.2786, 0.1722, 0.1234, 0.09633, 0.08072, 0.07026, 0.06356, 0.05824, 0.05421, 0.05142, 0.04871, 0.04718, 0.04571, 0.04428, 0.04396, 0.0426, 0.04233},
        {0.544, 0.2608, 0.1616, 0.116, 0.09081, 0.07631, 0.0666, 0.06042, 0.05549, 0.05178, 0.04923, 0.04674, 0.04537, 0.04404, 0.04274, 0.04251, 0.04126, 0.04108},
        {0.516, 0.2477, 0.1537, 0.1106, 0.08672, 0.07302, 0.06386, 0.05807, 0.05344, 0.04995, 0.04758, 0.04525, 0.044, 0.04277, 0.04157, 0.04141, 0.04024, 0.04012},
        {0.495, 0.2378, 0.1478, 0.1065, 0.08363, 0.07054, 0.06179, 0.05628, 0.05188, 0.04856, 0.04632, 0.04411, 0.04295, 0.0418, 0.04067, 0.04057, 0.03946, 0.03938},
        {0.479, 0.2303, 0.1432, 0.1033, 0.08127, 0.06864, 0.0602, 0.05491, 0.05067, 0.04749, 0.04535, 0.04323, 0.04214, 0.04105, 0.03998, 0.03992, 0.03885, 0.03881},
        {0.467, 0.2247, 0.1398, 0.101, 0.07949, 0.0672, 0.059, 0.05387, 0.04976, 0.04668, 0.04462, 0.04256, 0.04152, 0.04048, 0.03945, 0.03942, 0.03839, 0.03837},
        {0.457, 0.22, 0.137, 0.099, 0.078, 0.066, 0.058, 0.053, 0.049, 0.046, 0.044, 0.042, 0.041, 0.04, 0.039, 0.039, 0.038, 0.038},
    },
    {  // class 1
        {10.01, 4.47, 2.53, 1.63, 1.14, 0.846, 0.655, 0.524, 0.431, 0.362, 0.309, 0.268, 0.236, 0.21, 0.188, 0.171, 0.156, 0.144},
        {4.53, 2.061, 1.194, 0.7915, 0.5703, 0.4369, 0.349, 0.2884, 0.2442, 0.2108, 0.185, 0.1643, 0.1483, 0.135, 0.1235, 0.1148, 0.1067, 0.1002},
        {2.619, 1.208, 0.7111, 0.4806, 0.3534, 0.2768, 0.2259, 0.1909, 0.165, 0.1451, 0.1298, 0.1172, 0.1076, 0.09955, 0.09235, 0.08719, 0.08203, 0.07801},
        {1.746, 0.8129, 0.4845, 0.3321, 0.248, 0.1974, 0.1637, 0.1407, 0.1234, 0.1101, 0.09984, 0.09128, 0.0849, 0.07943, 0.07449, 0.07113, 0.06753, 0.06481},
        {1.271, 0.5961, 0.3586, 0.2486, 0.1879, 0.1515, 0.1272, 0.1107, 0.09825, 0.08863, 0.08128, 0.07503, 0.07048, 0.06655, 0.06293, 0.06063, 0.05799, 0.05604},
        {0.9941, 0.469, 0.2842, 0.1988, 0.1516, 0.1234, 0.1047, 0.09205, 0.08241, 0.07497, 0.06935, 0.06448, 0.06105, 0.05805, 0.05525, 0.0536, 0.05155, 0.05009},
        {0.81, 0.384, 0.2341, 0.165, 0.1268, 0.1041, 0.08895, 0.07889, 0.07116, 0.0652, 0.06074, 0.05683, 0.05415, 0.05179, 0.04957, 0.04835, 0.04673, 0.04561},
        {0.6898, 0.3283, 0.2011, 0.1425, 0.1102, 0.09103, 0.0783, 0.06991, 0.06343, 0.05844, 0.05475, 0.05147, 0.04929, 0.04736, 0.04552, 0.04461, 0.04326, 0.04238},
        {0.606, 0.2893, 0.1779, 0.1266, 0.09841, 0.08171, 0.07064, 0.06341, 0.0578, 0.05349, 0.05034, 0.04752, 0.04569, 0.04406, 0.0425, 0.0418, 0.04066, 0.03995},
        {0.5463, 0.2615, 0.1613, 0.1152, 0.08989, 0.07495, 0.06506, 0.05865, 0.05367, 0.04985, 0.04708, 0.04457, 0.043, 0.04159, 0.04023, 0.03968, 0.03869, 0.0381},
        {0.5031, 0.2413, 0.1492, 0.1069, 0.08365, 0.06998, 0.06094, 0.05512, 0.05059, 0.04712, 0.04463, 0.04237, 0.04097, 0.03973, 0.03851, 0.03807, 0.03719, 0.03669},
        {0.4702, 0.2259, 0.1399, 0.1005, 0.07886, 0.06615, 0.05776, 0.05238, 0.0482, 0.045, 0.04273, 0.04064, 0.03938, 0.03826, 0.03715, 0.0368, 0.036, 0.03557},
        {0.446, 0.2145, 0.1331, 0.0958, 0.0753, 0.0633, 0.05539, 0.05034, 0.04641, 0.04341, 0.04129, 0.03933, 0.03818, 0.03715, 0.03613, 0.03583, 0.0351, 0.03472},
        {0.4279, 0.206, 0.128, 0.09224, 0.07262, 0.06114, 0.05359, 0.04879, 0.04505, 0.0422, 0.04019, 0.03834, 0.03727, 0.0363, 0.03534, 0.03509, 0.03441, 0.03407},
        {0.4141, 0.1995, 0.1241, 0.08952, 0.07056, 0.05949, 0.05221, 0.0476, 0.044, 0.04126, 0.03935, 0.03757, 0.03656, 0.03565, 0.03473, 0.03452, 0.03387, 0.03356},
        {0.4037, 0.1946, 0.1211, 0.08748, 0.06902, 0.05825, 0.05117, 0.0467, 0.04321, 0.04056, 0.03871, 0.03699, 0.03602, 0.03515, 0.03426, 0.03408, 0.03346, 0.03317},
        {0.395, 0.1905, 0.1187, 0.08577, 0.06772, 0.05721, 0.05029, 0.04594, 0.04254, 0.03996, 0.03817, 0.0365, 0.03556, 0.03472, 0.03387, 0.03371, 0.03312, 0.03285},
    },
    {  // class 2
        {4.47, 1.63, 0.846, 0.524, 0.362, 0.268, 0.21, 0.171, 0.144, 0.124, 0.109, 0.098, 0.089, 0.082, 0.076, 0.072, 0.068, 0.065},
        {2.061, 0.7915, 0.4369, 0.2884, 0.2108, 0.1643, 0.135, 0.1148, 0.1002, 0.08702, 0.07649, 0.06877, 0.06245, 0.05754, 0.05333, 0.05053, 0.04772, 0.04561},
        {1.208, 0.4806, 0.2768, 0.1909, 0.1451, 0.1172, 0.09955, 0.08719, 0.07801, 0.06813, 0.05989, 0.05384, 0.0489, 0.04505, 0.04176, 0.03956, 0.03736, 0.03571},
        {0.8129, 0.3321, 0.1974, 0.1407, 0.1101, 0.09128, 0.07943, 0.07113, 0.06481, 0.05684, 0.04997, 0.04492, 0.0408, 0.03759, 0.03484, 0.03301, 0.03117, 0.0298},
        {0.5961, 0.2486, 0.1515, 0.1107, 0.08863, 0.07503, 0.06655, 0.06063, 0.05604, 0.04932, 0.04335, 0.03898, 0.0354, 0.03261, 0.03023, 0.02864, 0.02705, 0.02585},
        {0.469, 0.1988, 0.1234, 0.09205, 0.07497, 0.06448, 0.05805, 0.0536, 0.05009, 0.0442, 0.03885, 0.03493, 0.03172, 0.02923, 0.02709, 0.02566, 0.02424, 0.02317},
        {0.384, 0.165, 0.1041, 0.07889, 0.0652, 0.05683, 0.05179, 0.04835, 0.04561, 0.04033, 0.03545, 0.03188, 0.02895, 0.02667, 0.02472, 0.02342, 0.02212, 0.02114},
        {0.3283, 0.1425, 0.09103, 0.06991, 0.05844, 0.05147, 0.04736, 0.04461, 0.04238, 0.03754, 0.033, 0.02967, 0.02695, 0.02483, 0.02301, 0.0218, 0.02059, 0.01968},
        {0.2893, 0.1266, 0.08171, 0.06341, 0.05349, 0.04752, 0.04406, 0.0418, 0.03995, 0.03543, 0.03114, 0.028, 0.02543, 0.02343, 0.02172, 0.02057, 0.01943, 0.01857},
        {0.2615, 0.1152, 0.07495, 0.05865, 0.04985, 0.04457, 0.04159, 0.03968, 0.0381, 0.03383, 0.02974, 0.02673, 0.02428, 0.02237, 0.02073, 0.01964, 0.01855, 0.01773},
        {0.2413, 0.1069, 0.06998, 0.05512, 0.04712, 0.04237, 0.03973, 0.03807, 0.03669, 0.0326, 0.02866, 0.02577, 0.0234, 0.02156, 0.01998, 0.01893, 0.01788, 0.01709},
        {0.2259, 0.1005, 0.06615, 0.05238, 0.045, 0.04064, 0.03826, 0.0368, 0.03557, 0.03164, 0.02781, 0.025, 0.02271, 0.02092, 0.01939, 0.01837, 0.01735, 0.01658},
        {0.2145, 0.0958, 0.0633, 0.05034, 0.04341, 0.03933, 0.03715, 0.03583, 0.03472, 0.0309, 0.02716, 0.02442, 0.02218, 0.02043, 0.01894, 0.01794, 0.01694, 0.0162},
        {0.206, 0.09224, 0.06114, 0.04879, 0.0422, 0.03834, 0.0363, 0.03509, 0.03407, 0.03033, 0.02666, 0.02397, 0.02177, 0.02006, 0.01859, 0.01761, 0.01663, 0.0159},
        {0.1995, 0.08952, 0.05949, 0.0476, 0.04126, 0.03757, 0.03565, 0.03452, 0.03356, 0.02989, 0.02627, 0.02362, 0.02145, 0.01976, 0.01832, 0.01735, 0.01639, 0.01567},
        {0.1946, 0.08748, 0.05825, 0.0467, 0.04056, 0.03699, 0.03515, 0.03408, 0.03317, 0.02955, 0.02598, 0.02336, 0.02121, 0.01954, 0.01811, 0.01716, 0.01621, 0.01549},
        {0.1905, 0.08577, 0.05721, 0.04594, 0.03996, 0.0365, 0.03472, 0.03371, 0.03285, 0.02927, 0.02573, 0.02313, 0.02101, 0.01935, 0.01794, 0.01699, 0.01605, 0.01534},
    },
    {  // class 3
        {15.55, 10.01, 7.24, 4.47, 3.5, 2.53, 2.08, 1.63, 1.385, 1.14, 0.993, 0.846, 0.7505, 0.655, 0.5895, 0.524, 0.4775, 0.431},
        {7.036, 4.53, 3.301, 2.061, 1.63, 1.194, 0.9943, 0.7915, 0.6817, 0.5703, 0.5041, 0.4369, 0.3932, 0.349, 0.3189, 0.2884, 0.2665, 0.2442},
        {4.069, 2.619, 1.919, 1.208, 0.9618, 0.7111, 0.5972, 0.4806, 0.4178, 0.3534, 0.3156, 0.2768, 0.2516, 0.2259, 0.2086, 0.1909, 0.1781, 0.165},
        {2.713, 1.746, 1.284, 0.8129, 0.6507, 0.4845, 0.4094, 0.3321, 0.2908, 0.248, 0.2231, 0.1974, 0.1808, 0.1637, 0.1524, 0.1407, 0.1322, 0.1234},
        {1.974, 1.271, 0.9374, 0.5961, 0.4791, 0.3586, 0.3046, 0.2486, 0.2188, 0.1879, 0.17, 0.1515, 0.1396, 0.1272, 0.1191, 0.1107, 0.1046, 0.09825},
        {1.544, 0.9941, 0.7351, 0.469, 0.3782, 0.2842, 0.2424, 0.1988, 0.1757, 0.1516, 0.1378, 0.1234, 0.1142, 0.1047, 0.09848, 0.09205, 0.08733, 0.08241},
        {1.258, 0.81, 0.6001, 0.384, 0.3104, 0.2341, 0.2003, 0.165, 0.1463, 0.1268, 0.1157, 0.1041, 0.09668, 0.08895, 0.08403, 0.07889, 0.07511, 0.07116},
        {1.072, 0.6898, 0.5119, 0.3283, 0.2659, 0.2011, 0.1725, 0.1425, 0.1268, 0.1102, 0.1008, 0.09103, 0.08482, 0.0783, 0.0742, 0.06991, 0.06674, 0.06343},
        {0.9413, 0.606, 0.4502, 0.2893, 0.2347, 0.1779, 0.1529, 0.1266, 0.1129, 0.09841, 0.09027, 0.08171, 0.07632, 0.07064, 0.06711, 0.06341, 0.06067, 0.0578},
        {0.8487, 0.5463, 0.4063, 0.2615, 0.2124, 0.1613, 0.1388, 0.1152, 0.1029, 0.08989, 0.08261, 0.07495, 0.07014, 0.06506, 0.06193, 0.05865, 0.05622, 0.05367},
        {0.7815, 0.5031, 0.3745, 0.2413, 0.1962, 0.1492, 0.1286, 0.1069, 0.09559, 0.08365, 0.07699, 0.06998, 0.06558, 0.06094, 0.0581, 0.05512, 0.05291, 0.05059},
        {0.7305, 0.4702, 0.3502, 0.2259, 0.1838, 0.1399, 0.1207, 0.1005, 0.08999, 0.07886, 0.07267, 0.06615, 0.06207, 0.05776, 0.05514, 0.05238, 0.05035, 0.0482},
        {0.6929, 0.446, 0.3324, 0.2145, 0.1747, 0.1331, 0.115, 0.0958, 0.08584, 0.0753, 0.06946, 0.0633, 0.05945, 0.05539, 0.05293, 0.05034, 0.04843, 0.04641},
        {0.6647, 0.4279, 0.319, 0.206, 0.1679, 0.128, 0.1106, 0.09224, 0.08271, 0.07262, 0.06704, 0.06114, 0.05747, 0.05359, 0.05125, 0.04879, 0.04697, 0.04505},
        {0.6432, 0.4141, 0.3088, 0.1995, 0.1626, 0.1241, 0.1073, 0.08952, 0.08031, 0.07056, 0.06518, 0.05949, 0.05596, 0.05221, 0.04996, 0.0476, 0.04585, 0.044},
        {0.6271, 0.4037, 0.3011, 0.1946, 0.1587, 0.1211, 0.1048, 0.08748, 0.07851, 0.06902, 0.06378, 0.05825, 0.05481, 0.05117, 0.04899, 0.0467, 0.045, 0.04321},
        {0.6137, 0.395, 0.2947, 0.1905, 0.1554, 0.1187, 0.1027, 0.08577, 0.07701, 0.06772, 0.06261, 0.05721, 0.05385, 0.05029, 0.04817, 0.04594, 0.04429, 0.04254},
    },
    {  // class 4
        {17.12, 11.58, 8.37, 5.16, 4.04, 2.92, 2.4, 1.88, 1.595, 1.31, 1.142, 0.974, 0.8635, 0.753, 0.6775, 0.602, 0.5475, 0.493},
        {7.747, 5.24, 3.816, 2.38, 1.882, 1.379, 1.147, 0.9131, 0.7854, 0.6557, 0.5801, 0.5032, 0.4528, 0.4015, 0.3669, 0.3317, 0.3059, 0.2798},
        {4.48, 3.03, 2.218, 1.394, 1.11, 0.8209, 0.6892, 0.5544, 0.4814, 0.4065, 0.3633, 0.3189, 0.2899, 0.26, 0.2401, 0.2197, 0.2047, 0.1892},
        {2.986, 2.02, 1.485, 0.9385, 0.7513, 0.5593, 0.4726, 0.3832, 0.3351, 0.2854, 0.257, 0.2275, 0.2084, 0.1885, 0.1755, 0.162, 0.152, 0.1416},
        {2.173, 1.47, 1.084, 0.6882, 0.5531, 0.414, 0.3516, 0.2869, 0.2523, 0.2162, 0.1959, 0.1746, 0.1608, 0.1465, 0.1372, 0.1276, 0.1204, 0.1129},
        {1.7, 1.15, 0.8499, 0.5415, 0.4366, 0.3281, 0.2798, 0.2294, 0.2026, 0.1745, 0.1588, 0.1423, 0.1317, 0.1206, 0.1135, 0.1061, 0.1005, 0.09472},
        {1.385, 0.937, 0.6938, 0.4434, 0.3584, 0.2703, 0.2312, 0.1904, 0.1687, 0.146, 0.1333, 0.12, 0.1115, 0.1025, 0.09687, 0.09093, 0.08649, 0.08183},
        {1.18, 0.798, 0.5918, 0.3791, 0.3071, 0.2322, 0.1991, 0.1645, 0.1462, 0.1269, 0.1162, 0.105, 0.09781, 0.09025, 0.08555, 0.08059, 0.07687, 0.07296},
        {1.036, 0.701, 0.5205, 0.334, 0.271, 0.2054, 0.1765, 0.1462, 0.1302, 0.1133, 0.104, 0.09425, 0.08802, 0.08143, 0.07739, 0.07311, 0.0699, 0.06651},
        {0.9344, 0.632, 0.4697, 0.3019, 0.2453, 0.1862, 0.1603, 0.133, 0.1187, 0.1035, 0.09523, 0.08646, 0.0809, 0.07501, 0.07143, 0.06763, 0.06478, 0.06177},
        {0.8604, 0.582, 0.4329, 0.2786, 0.2266, 0.1722, 0.1485, 0.1234, 0.1102, 0.09633, 0.08876, 0.08072, 0.07565, 0.07026, 0.06702, 0.06356, 0.06098, 0.05824},
        {0.8043, 0.544, 0.4049, 0.2608, 0.2123, 0.1616, 0.1394, 0.116, 0.1038, 0.09081, 0.08378, 0.07631, 0.0716, 0.0666, 0.06361, 0.06042, 0.05803, 0.05549},
        {0.7629, 0.516, 0.3843, 0.2477, 0.2018, 0.1537, 0.1327, 0.1106, 0.099, 0.08672, 0.08008, 0.07302, 0.06858, 0.06386, 0.06106, 0.05807, 0.05582, 0.05344},
        {0.7318, 0.495, 0.3688, 0.2378, 0.1938, 0.1478, 0.1277, 0.1065, 0.09539, 0.08363, 0.07729, 0.07054, 0.0663, 0.06179, 0.05913, 0.05628, 0.05414, 0.05188},
        {0.7082, 0.479, 0.357, 0.2303, 0.1878, 0.1432, 0.1238, 0.1033, 0.09263, 0.08127, 0.07515, 0.06864, 0.06455, 0.0602, 0.05764, 0.05491, 0.05285, 0.05067},
        {0.6904, 0.467, 0.3481, 0.2247, 0.1833, 0.1398, 0.121, 0.101, 0.09056, 0.07949, 0.07354, 0.0672, 0.06323, 0.059, 0.05652, 0.05387, 0.05188, 0.04976},
        {0.6756, 0.457, 0.3407, 0.22, 0.1795, 0.137, 0.1185, 0.099, 0.08882, 0.078, 0.07219, 0.066, 0.06213, 0.058, 0.05558, 0.053, 0.05106, 0.049},
    },
};
// clang-format on

// Static pressure factors by index 0..16.
constexpr double kStaticPressureFactors[17] = {45.48, 20.64, 11.97, 7.99, 5.84, 4.56, 3.75, 3.2, 2.82,
                                               2.55,  2.35,  2.21,  2.09, 2.01, 1.95, 1.9,  1.86};

// Compact (class 5) model codes and their coefficients.  Every compact size
// is listed with each insulation letter and market suffix that the model
// code composition gives it: market 1 with pressurised steam, the other
// markets with pressurised steam, the other markets with atmospheric steam
// (all on the first coefficient), and market 1 with atmospheric steam (on
// the second).
struct CompactSize {
    // Index of the compact depth letter, which GetCompactCoefficient builds as 'S' plus this
    // index: 0 gives S and 4 gives W.
    int depthIndex;
    // Index of the compact height letter, built as 'R' plus this index: 0 gives R and 1 gives S.
    int heightIndex;
    double coefficient;         // every case but market 1 atmospheric
    double atmosphericMarket1;  // market 1, pressure not above 0
};
// GetCompactCoefficient searches these in this order and the first match wins; each row stands for
// the four full codes formed from its insulation letter and market suffix combinations.
constexpr CompactSize kCompactSizes[] = {
    {0, 0, 11.58, 0.479}, {0, 1, 5.24, 0.467}, {1, 0, 5.16, 0.23},  {1, 1, 2.35, 0.224},
    {2, 0, 2.92, 0.143},  {3, 0, 1.88, 0.103}, {4, 0, 1.31, 0.081},
};

// Humidifier inlet kits with an inlet back-pressure coefficient of their
// own (codes of the humidifier catalogue).
struct KitCoefficient {
    // Compared against the whole code up to its terminator, never as a prefix.
    const char* code;
    double coefficient;
};
// These are consulted only after no kit in kDistributorKitCoefficients has matched.
constexpr KitCoefficient kHumidifierKitCoefficients[] = {
    {"QKHU040001", 0.96},
    {"QKHU080001", 0.209},
    {"QKHU080201", 1.7},
};
// Distributor inlet kits (kit number, coefficient) whose first code has a
// coefficient, in the order in which they are compared.
constexpr struct {
    // A 1-based kit number. The kit's first code is read at g_strInletKitCodes[2 * (kit - 1)], so
    // kit 9 reads entry 16 and kit 16 reads entry 30.
    int kit;
    double coefficient;
} kDistributorKitCoefficients[] = {
    {9, 0.55}, {10, 0.21}, {11, 0.054}, {14, 0.0655}, {12, 0}, {15, 0.55}, {16, 1.7},
};

// Pi to seven decimals, used for the tube surface areas in the heat gain.
constexpr double kPi = 3.1415926;
// 2 pi x wall conductivity 22 W/(m K), 2 pi x insulation conductivity
// 0.42 W/(m K).
constexpr double kWallFactor = 138.2300744;
// Both factors enter as ln(outer / inner) / (length * factor), the resistance of a cylindrical
// shell, ln(ratio) / (2 pi k L).
constexpr double kInsulationFactor = 2.638937784;
constexpr double kAirViscosity = 1.463415e-5;  // m2/s
// Dividing a heat flow in watts by this gives kg/s of condensate, and the heat gain then
// multiplies by 3600 to get kg/h.
constexpr double kLatentHeat = 2272000;        // J/kg at 100 degrees C

// An empty list counts as all finite; NaN and both infinities fail.
bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Length of a model code within its 20-character field.
std::size_t CodeLength(const char* code) {
    // A null code reads as empty, so every caller treats it as too short to classify.
    if (code == nullptr) return 0;
    // The search stops at the field size. A code that fills every byte with no terminator gets the
    // full field length, and nothing beyond the field is read.
    const void* end = std::memchr(code, '\0', sizeof(QVENModels::code));
    return end ? static_cast<std::size_t>(static_cast<const char*>(end) - code) : sizeof(QVENModels::code);
}

// Index of the letter at position pos (0-based) of the code, as the
// back-pressure lookup reads it (A..Q -> 0..16, anything else 0).
int LetterIndexAt(const char* code, std::size_t pos) {
    // A position at or past the code's end gives index 0, the same as the first letter, so a short
    // code still selects a table cell.
    if (CodeLength(code) <= pos) return 0;
    return LetterToIndex(std::string(1, code[pos]));
}

// Manifold Nusselt number of a header tube of the given diameter (m).
double ManifoldNusselt(double speed, double diameter) {
    // Reynolds number of the air across the tube. For example, a speed of 2 m/s and a diameter of
    // 0.121 m give about 16537, inside the correlation's band.
    const double re = speed * diameter / kAirViscosity;
    if (re >= 5000 && re < 100000) return 0.0921 * std::pow(re, 0.675) + 0.43;
    // Outside the band from 5000 up to 100000, the Nusselt number is the fixed 219 instead of the
    // correlation.
    return 219;
}

// Back-pressure index k (static pressure factor) and coefficient g and
// divisor n of the body back pressure.  False when the code gives no
// usable values.
struct BodyTerms {
    // Index of the static pressure factor; it stays 0 unless set.
    int k = 0;
    double g = 0;
    // Divisor of the load in the body term. It starts at 1, so an unset value never divides by
    // zero.
    double n = 1;
};

// Builds the body terms from the model code, where letter 4 (0-based) gives the height index and
// letter 3 the depth index. A QV7 takes its index from its depth and its coefficient from class 0,
// row 0, tripled, shared over its tubes. Every other type takes the height index, a coefficient by
// header class (0..4 from the table, 5 from the compact list) and the producer's outlet count, at
// least 1.
bool MakeBodyTerms(const QVENModels& c, const valbackpressureinfo& row, BodyTerms& t) {
    const DistributorType type = DistributorTypeOfCode(c.code);
    if (type == kTypeUnknown) return false;
    const int hi = LetterIndexAt(c.code, 4);
    const int di = LetterIndexAt(c.code, 3);
    if (type == kTypeQV7) {
        // A depth of 966 gives (966 - 358) / 152 = 4, so k = 4; a depth of 358 gives 0.
        const double k = (c.depth - 358) / 152;
        // The negated form also rejects NaN. A k between -1 and 0 passes and truncates to 0 below.
        if (!(k > -1 && k < 17)) return false;
        t.k = static_cast<int>(k);
        t.g = 3 * GetBackPressureCoefficient(0, 0, di);
        t.n = c.tubenumbers;
        // A coefficient or tube count of zero or less makes the terms unusable.
        return t.g > 0 && t.n > 0;
    }
    t.k = hi;
    const int headerClass = HeaderClassOfCode(c.code);
    if (headerClass >= 0 && headerClass <= 4) t.g = GetBackPressureCoefficient(headerClass, hi, di);
    else if (headerClass == 5) t.g = GetCompactCoefficient(c.code);
    else return false;
    // One outlet or fewer, including 0 or a negative count, divides by 1.
    t.n = row.outlets > 1 ? row.outlets : 1;
    // A compact code that matches nothing in kCompactSizes still gets coefficient 1 and so passes
    // this test.
    return t.g > 0;
}

}  // namespace

// Classifies by the first three characters. A QVD whose sixth character is the class-5 header
// letter becomes the Zento type, and every other QVD stays plain QVD.
DistributorType DistributorTypeOfCode(const char* code) {
    if (CodeLength(code) < 3) return kTypeUnknown;
    if (std::strncmp(code, kDistributorQV7, 3) == 0) return kTypeQV7;
    if (std::strncmp(code, kDistributorQVF, 3) == 0) return kTypeQVF;
    if (std::strncmp(code, kDistributorQVD, 3) == 0) return HeaderClassOfCode(code) == 5 ? kTypeQVDZento : kTypeQVD;
    return kTypeUnknown;
}

// The sixth character (index 5) is matched against the six header letters in order, and its
// position is the class. A code shorter than six characters, or with no matching letter, gives -1.
int HeaderClassOfCode(const char* code) {
    if (CodeLength(code) < 6) return -1;
    for (int c = 0; c < 6; ++c)
        if (code[5] == kHeaderClassLetters[c]) return c;
    return -1;
}

// Any index outside class 0..4, row 0..16 or column 0..17 gives -1 instead of reading out of
// bounds. MakeBodyTerms rejects that value through its positive-coefficient test.
double GetBackPressureCoefficient(int headerClass, int row, int column) {
    if (headerClass < 0 || headerClass > 4 || row < 0 || row > 16 || column < 0 || column > 17) return -1;
    return kBackPressureCoefficients[headerClass][row][column];
}

// Rebuilds the full code of every compact size with each insulation letter and market suffix, and
// compares it with the whole given code, so a partial match never counts. For example, the entry
// {1, 0} builds kDistributorQVD followed by 'T', 'R' and the class-5 letter.
double GetCompactCoefficient(const char* code) {
    const std::size_t length = CodeLength(code);
    // An empty code gets coefficient 1, as does a code that matches no entry below.
    if (length == 0) return 1;
    const std::string text(code, length);
    for (const CompactSize& s : kCompactSizes) {
        std::string stem = kDistributorQVD;
        stem += static_cast<char>('S' + s.depthIndex);   // compact depth letters follow R
        stem += static_cast<char>('R' + s.heightIndex);  // compact height letters start at R
        stem += kHeaderClassLetters[5];
        // Each candidate is the stem, then an insulation letter, the character '3' and a market
        // suffix.
        const auto coded = [&](char insulation, const char* suffix) { return stem + insulation + '3' + suffix; };
        // The first three forms share the entry's coefficient. Only the market 1 atmospheric form,
        // tested after them, takes the second value.
        if (text == coded(kCompactPressurisedMarket1Letter, kSuffixMarket1) ||
            text == coded(kCompactPressurisedLetter, kSuffixOtherMarkets) ||
            text == coded(kCompactAtmosphericLetter, kSuffixOtherMarkets))
            return s.coefficient;
        if (text == coded(kCompactAtmosphericLetter, kSuffixMarket1)) return s.atmosphericMarket1;
    }
    return 1;
}

// Returns 0 for an empty code or for a code that matches no kit, which drops the kit term from the
// inlet back pressure. Distributor kits are compared first, in listed order, then the humidifier
// kits, and the first exact match wins. Kit 12 therefore returns 0 but still ends the search.
double GetInletKitCoefficient(const char* code) {
    const std::size_t length = CodeLength(code);
    if (length == 0) return 0;
    const std::string text(code, length);
    for (const auto& k : kDistributorKitCoefficients)
        if (text == g_strInletKitCodes[2 * (k.kit - 1)]) return k.coefficient;
    for (const KitCoefficient& k : kHumidifierKitCoefficients)
        if (text == k.code) return k.coefficient;
    return 0;
}

// Uses the same -1 sentinel as the coefficient table, and CalcDistributorStaticPressure rejects a
// negative factor.
double GetStaticPressureFactor(int index) {
    if (index < 0 || index > 16) return -1;
    return kStaticPressureFactors[index];
}

// Computes the condensate (kg/h) formed on the tubes, and the heat gain it means for the air, from
// resistances in series between steam at 100 degrees and the incoming air. The outputs are zeroed
// first, so they stay 0 on any false return. Counterpressure is zeroed too, so running this after
// CalcDistributorBackPressures erases that result.
bool CalcDistributorHeatGain(const QVENRequestItem& item, double load, QVENModels& c) {
    (void)load;
    c.condensate = 0;
    c.heatgain = 0;
    c.counterpressure = 0;
    const DistributorType type = DistributorTypeOfCode(c.code);
    // The heat gain divides by the air flow; the air speed by the chamber.
    if (type == kTypeUnknown || !(item.airvolume > 0) || !(item.depth > 0) || !(item.height > 0)) return false;

    // Air speed in m/s: the flow in m3/h over the face area in m2, taken from the millimetre depth
    // and height, then divided by 3600. For example, 3600 m3/h through 1000 by 1000 mm gives 1
    // m/s.
    const double v = item.airvolume / (item.depth / 1000 * item.height / 1000) / 3600;
    const double t = item.intemperature;
    const double n = c.tubenumbers;

    // Tube diameter in millimetres: 43 for a QV7 or header class 0, otherwise 33.
    const double d = (type == kTypeQV7 || HeaderClassOfCode(c.code) == 0) ? 43 : 33;
    // Total tube length in metres. A QVD of height 784 with 5 tubes gives (784 - 184) * 5 / 1000 =
    // 3 m, and a QVF subtracts a further 136 mm per tube.
    double length = 0;
    if (type == kTypeQV7) length = n * c.depth / 1000;
    else if (type == kTypeQVF) length = (c.height - 184 - 136) * n / 1000;
    else length = (c.height - 184) * n / 1000;
    // A height at or under the subtracted allowance gives no length and no result, which also
    // keeps the resistances below from dividing by zero.
    if (!(length > 0)) return false;

    // Inner surface resistance: 1 over a film coefficient of 3000 times the inner tube area, pi *
    // d * L.
    const double r1 = 1 / (d * kPi / 1000 * length * 3000);
    // Wall resistance of a shell 1 mm thick, since the outer diameter is d + 2.
    const double r2 = std::log((d + 2) / d) / (length * kWallFactor);
    double s = 0;
    double q = 0;
    double ri = 0;
    // Insulation adds a 20 mm layer (10 mm on each side) and sets s and q. Without it, s and q
    // stay 0, which makes outer equal to d + 2 and both r3 and ri zero.
    if (item.insulation == 1) {
        s = 10;
        q = 0.5;
        ri = std::log((d + 2 + 20) / (d + 2)) / (length * kInsulationFactor);
    }
    // Outside diameter in millimetres, the one the air flows across.
    const double outer = 2 * q + (d + 2) + 2 * s;
    const double r3 = std::log(outer / (2 * s + d + 2)) / (length * kWallFactor);

    // The Reynolds number across the outer diameter picks one of three Nusselt correlations: below
    // 4000, from 4000 up to 40000, and from 40000 up to 400000.
    const double re = (outer / 1000) * v / kAirViscosity;
    double nu = 0.48 * std::pow(re, 0.5) + 0.43;
    if (re >= 4000 && re < 40000) nu = 0.174 * std::pow(re, 0.618) + 0.43;
    else if (re >= 40000 && re < 400000) nu = 0.0239 * std::pow(re, 0.805) + 0.43;
    // Outside convection resistance: 1 over the film coefficient (nu * 0.025 / diameter) times the
    // outer area.
    const double ro = 1 / (nu * 0.025 / (outer / 1000) * (outer * kPi / 1000 * length));

    double condensate = 0;
    // Condensate is the temperature difference to 100 degrees over the total resistance, converted
    // to kg/h, plus a fixed 1.6. At a Reynolds number of 400000 or more, this tube term stays 0.
    if (re < 400000) condensate = (100 - t) / (ro + r2 + r1 + r3 + ri) / kLatentHeat * 3600 + 1.6;

    // Orientation 1 adds the header's own condensate over the distributor depth on a 0.121 m
    // header, and a QVF adds a second term for a 0.07 m one.
    if (item.tubesorientation == 1) {
        const double u = c.depth / 1000;
        // A depth of 0 or less would make every resistance here divide by zero.
        if (!(u > 0)) return false;
        const double a = 1 / (u * 0.384 * 3000);
        const double b = std::log(1.0416666666666667) / (u * kWallFactor);
        const double cc = std::log(1.2) / (u * 0.251327408);
        const double e = std::log(1.0083333333333333) / (u * kWallFactor);
        const double nu2 = ManifoldNusselt(v, 0.121);
        condensate += (100 - t) / (1 / (nu2 * 0.025 / 0.121 * (u * 0.484)) + cc + a + b + e) / kLatentHeat * 3600;
        if (type == kTypeQVF) {
            const double nu3 = ManifoldNusselt(v, 0.07);
            condensate += (100 - t) /
                          (1 / (nu3 * 0.025 / 0.07 * (u * 0.28)) + 1 / (u * 0.264 * 3000) +
                           std::log(1.0606060606060606) / (u * kWallFactor)) /
                          kLatentHeat * 3600;
        }
    }
    // Any NaN or infinity from the logarithms and powers above ends the call with the outputs
    // still 0.
    if (!std::isfinite(condensate)) return false;

    // The heat gain is computed from the condensate after rounding. For example, a condensate of
    // 3.00 kg/h with 3600 m3/h gives 3 * 2260 / 4320 = 1.569..., stored as 1.57.
    const double rounded = RoundTo(condensate, 2);
    const double gain = RoundTo(rounded * 2260 / (item.airvolume * 1.2), 2);
    if (!AllFinite({rounded, gain})) return false;
    c.condensate = rounded;
    c.heatgain = gain;
    return true;
}

// Splits the back pressure into a term for the distributor body and a term for the inlet line. The
// inlet term applies only to unpressurised steam from a producer with a positive factor.
// Counterpressure is their sum rounded to 2 decimals, while both parts are stored unrounded. The
// three outputs are zeroed first and stay 0 on failure.
bool CalcDistributorBackPressures(const QVENRequestItem& item, double load, QVENModels& c) {
    c.bodybackpressure = 0;
    c.inletbackpressure = 0;
    c.counterpressure = 0;
    const valbackpressureinfo row = GetBackPressureInfo(item.humidifierproducer);
    BodyTerms t;
    if (!MakeBodyTerms(c, row, t)) return false;

    const double x = load;
    // Body term: the load per divisor, over 100, squared, times the coefficient. For example, a
    // load of 200 with n of 2 and g of 0.5 gives (200 / 2 / 100)^2 * 0.5 = 0.5.
    const double body = std::pow(x / t.n / 100, 2) * t.g;
    double inlet = 0;
    // An exact comparison, so any pressure other than 0 leaves the inlet term at 0.
    if (item.pressure == 0 && row.factor > 0) {
        const double distance = item.humidifierdistance;
        // Each hose or outlet group adds its share, scaled by the humidifier distance, only when
        // its count is at least 1. The kit term is added whatever the distance.
        if (row.hoses1 >= 1) inlet += std::pow(x / row.hoses1 / 100, 2) * 3.514 * distance;
        if (row.hoses2 >= 1) inlet += std::pow(x / row.hoses2 / 100, 2) * 0.74 * distance;
        if (row.outlets >= 1) inlet += std::pow(x / row.outlets / 100, 2) * 0.0168 * distance;
        inlet += std::pow(x / 100, 2) * GetInletKitCoefficient(c.inletkitCode);
    }
    const double counter = RoundTo(inlet + body, 2);
    if (!AllFinite({body, inlet, counter})) return false;
    c.bodybackpressure = body;
    c.inletbackpressure = inlet;
    c.counterpressure = counter;
    return true;
}

// Computes the static pressure of the tubes and the siphon height it needs. The index k from
// MakeBodyTerms selects the factor, which is scaled by the square of the load per tube over 100.
// The outputs are zeroed first and stay 0 on failure.
bool CalcDistributorStaticPressure(const QVENRequestItem& item, double load, QVENModels& c) {
    c.staticpressure = 0;
    c.siphonHeight = 0;
    const valbackpressureinfo row = GetBackPressureInfo(item.humidifierproducer);
    BodyTerms t;
    if (!MakeBodyTerms(c, row, t)) return false;
    const double factor = GetStaticPressureFactor(t.k);
    // Divides by the tube count, not by the body divisor t.n, for every type.
    const double n = c.tubenumbers;
    if (factor < 0 || !(n > 0)) return false;
    // A load of 300 on 3 tubes with k of 0 gives (300 / 300)^2 * 45.48 = 45.48.
    const double pressure = RoundTo(std::pow(load / (n * 100), 2) * factor, 2);
    if (!std::isfinite(pressure)) return false;
    c.staticpressure = pressure;
    // Derived from the pressure after rounding and left unrounded itself: a pressure of 45.48
    // gives about 9275.56.
    c.siphonHeight = pressure * 203.948;
    return true;
}
