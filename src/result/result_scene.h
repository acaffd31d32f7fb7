#pragma once
// Builds the scene "4_Result": the result panel and its CtrResult.
void BuildResultScene();
