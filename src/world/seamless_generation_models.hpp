// A scenery strip: copies of one model laid end to end that scroll with the game speed. The
// piece that has passed the line behind the player moves to the front, so the row never ends.
#pragma once

#include "platform/scene.hpp"

#include <vector>

class SeamlessGenerationModels : public ComponentOf<SeamlessGenerationModels> {
public:
    enum class EnumAixs : int { X = 0, Y = 1, Z = 2 };

    int m_numberOfObjectToGenerate = 1;
    float m_SizeOfGeneratedObject = 1; // spacing along the axis, world units
    GameObject* m_objectToGenerate = nullptr;
    Transform* m_ParentTransform = nullptr; // the pieces are made as its children
    EnumAixs m_MoveAlongAxis = EnumAixs::Z;
    int m_LastObjectIndex = 0; // the piece farthest ahead
    float m_LastPosition = -1; // world coordinate on the axis: a piece below it wraps
    std::vector<ObjectRef<GameObject>> totalGeneratedObjects; // in order of creation

    void Start() override { GenerateObjects(); }
    void Update() override { MoveGeneratedObjects(); }
    void OnCloned(const CloneMap& map) override;

    void GenerateObjects();
    void MoveGeneratedObjects();

private:
    GameObject* Piece(int index) const;
};
