// The settings of one building kind: a child of a row's building parent. Buildings of the kind
// are made as children of the kind object, so its position fixes their x and y and the place
// along the road where a row of them starts.
#pragma once

#include "platform/scene.hpp"

class Buidlings : public ComponentOf<Buidlings> {
public:
    enum class EnumAixs : int { X = 0, Y = 1, Z = 2 };

    // A run of this kind is a random length in [min, max); equal bounds give the minimum.
    int m_numberOfObjectToGenerateMin = 1;
    int m_numberOfObjectToGenerateMax = 1;
    // Length along the road one building takes: the next building of the row starts this far on.
    float m_SizeOfGeneratedObject = 1;
    // The model copied for each building; kept hidden itself.
    GameObject* m_objectToGenerate = nullptr;
    // A building of this kind is removed once its z is below this line.
    float m_LastPositionToDestroy = 0;
    // Rows always run along z; kept with the kind for the scenery tools.
    EnumAixs m_MoveAlongAxis = EnumAixs::Z;

    void OnCloned(const CloneMap& map) override { map.Fix(m_objectToGenerate); }
};
