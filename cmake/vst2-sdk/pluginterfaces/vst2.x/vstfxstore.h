/*
    Headers of VST 2.4 program (.fxp) and bank (.fxb) chunks, which FST does not declare.

    A VST 3 plug-in that replaces a VST 2.4 one reads and writes its state inside such a bank
    header, so that hosts can hand a project saved with the VST 2.4 plug-in to the VST 3 one.
    All fields are stored big-endian. Deliberately free of includes: JUCE includes this file
    inside a namespace.
*/
#pragma once

struct fxProgram
{
    int chunkMagic; // 'CcnK'
    int byteSize;   // size of the chunk after this field
    int fxMagic;    // 'FxCk' for parameters, 'FPCh' for an opaque chunk
    int version;
    int fxID; // the plug-in's unique id
    int fxVersion;
    int numParams;
    char prgName[28];

    union
    {
        float params[1];

        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};

struct fxBank
{
    int chunkMagic; // 'CcnK'
    int byteSize;   // size of the chunk after this field
    int fxMagic;    // 'FxBk' for programs, 'FBCh' for an opaque chunk
    int version;
    int fxID; // the plug-in's unique id
    int fxVersion;
    int numPrograms;
    int currentProgram;
    char future[124];

    union
    {
        fxProgram programs[1];

        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};
