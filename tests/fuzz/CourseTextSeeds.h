#pragma once

/** Writes the seeds of the course text targets: a course being learned, one under review, and one
    with odd numbers, as qZ writes them, the audio's path given as "@AUDIO@". */
void writeCourseTextSeeds();
