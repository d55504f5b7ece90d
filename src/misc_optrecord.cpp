// The settings record in memory, its distribution defaults and the profile key names.
#include "options.h"

#include "ids.h"

OptionsRecord Options;

const OptionsRecord DistributionDefaults = {
    .SortCommand = IDM_SORT_ORIGINAL,
    .Compression = CompressionSpeed,
    .AddAction = AddActionAdd,
    .UsePathnames = 1,
    .LowercaseNames = 1,
    .Reserved = 1,
};

const char ProfileApp[] = "VESKA";
const char KeyVersion[] = "Version";
const char KeyOptions[] = "Options";
const char KeyExtractTo[] = "ExtractTo";
const char KeyPkzip[] = "PKZIP";
const char KeyPkunzip[] = "PKUNZIP";
const char KeyCx[] = "cx";
const char KeyCy[] = "cy";
const char KeySwpFrame[] = "SWPFrame";
