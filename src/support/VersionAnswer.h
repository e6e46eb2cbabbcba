// The player reports each part of its version as a query answer.
#pragma once

// A version answer is read as its low 16 bits taken as a signed number.
short VersionPart(long answer);
