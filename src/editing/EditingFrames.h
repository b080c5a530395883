#pragma once
// The detail frames of this library that the main window hosts, registered with its frame choice by the program.
void RegisterEditingFrames();
