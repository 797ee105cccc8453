// Marks a pooled object with the key of the template it was copied from, so that a returned
// object finds its pool again.
#pragma once

#include <string>

#include "platform/scene/component.h"

class GPoolResID : public engine::Component {
  public:
    const std::string& id() const { return _id; }
    void id(std::string value) { _id = std::move(value); }

    void LoadFields(engine::Fields& fields) override;

  private:
    std::string _id;
};
