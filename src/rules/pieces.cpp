/*
 * Defines the writable table of six piece values, the last 0.
 */
#include "pieces.h"

int chess_piece_values[6] = {100, 325, 325, 550, 975, 0};
