// One item of a steam distributor request, as the distributor calculation
// reads it from the JSON text.
#pragma once

struct QVENRequestItem {
    double depth = 0;          // mm, chamber width across the air flow
    double height = 0;         // mm
    double length = 0;         // mm, in the air direction
    double pressure = 0;       // bar gauge of the steam supply, 0 = atmospheric
    double airvolume = 0;      // m3/h
    int tubesorientation = 0;  // which distributor types are tried
    int valveposition = 0;     // 2 = no valve
    int siphon = 0;
    int insulation = 0;
    int assemblytype = 0;  // working assembly type while the search runs
    int inletkitshape = 0;
    int inletkittype = 0;
    int inletkittype1 = 0;  // additional inlet kit 1 (kit number, 0 = none)
    int inletkittype2 = 0;  // additional inlet kit 2
    int steamhoselength = 0;
    int bendsnumber = 0;
    int market = 0;
    double intemperature = 0;
    double inrelhumidity = 0;
    double outtemperature = 0;
    double outrelhumidity = 0;
    bool optimize = false;
    double steamhoselength80 = 0;
    double accessoriesmaterial = 0;
    int drainkit = 0;
    double steamload = 0;  // kg/h, 0 or less = computed from the air states
    bool log = false;
    int yfilter = 0;
    bool ductcover = false;
    double humidifierdistance = 0;  // m
    int seismickit = 0;
    int steamtrap = 0;
    bool draintemperingkit = false;
    int humidifierproducer = -1;  // id of a back-pressure row
    int airprovingswitch = 0;
    int inletkittype3 = 0;
};
