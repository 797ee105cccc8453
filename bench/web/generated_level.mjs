// Level 1 with N people, for the browser frame benchmark: the same level the desktop frame
// benchmark (bench/frame_bench.cpp) generates, so the two figures compare. The shipped ground
// becomes one walkable box holding a grid of N person spawn points north of the player and as
// many car spawn points south of it.
const PERSON_SPACING = 2;
const CAR_SPACING = 6;

function sideOf(count) {
  let side = 1;
  while (side * side < count) side++;
  return side;
}

function spawnGrid(prefix, count, spacing, zOffset) {
  const side = sideOf(count);
  return Array.from({ length: count }, (_, i) => ({
    name: `${prefix}${i}`,
    pos: [((i % side) - (side - 1) / 2) * spacing, 0.5, zOffset + Math.floor(i / side) * spacing],
    rot: [0, (i * 37) % 360, 0],
  }));
}

export function generatedLevel(shippedLevel1, people) {
  const level = JSON.parse(shippedLevel1);
  const side = sideOf(people);
  const extent = 20 + side * (PERSON_SPACING + CAR_SPACING) * 2;
  for (const child of level.children) {
    if (child.name === "Ground") {
      child.children = [{ name: "Walk 0", layer: 8, pos: [0, 0, 0],
                          components: [{ type: "BoxCollider", size: [extent, 1, extent], center: [0, 0, 0] }] }];
    } else if (child.name === "NpcPos") {
      child.children = spawnGrid("Npc ", people, PERSON_SPACING, 3);
    } else if (child.name === "VehiclePos") {
      child.children = spawnGrid("Vehicle ", people, CAR_SPACING, -5 - side * CAR_SPACING);
    }
  }
  return JSON.stringify(level, null, 1);
}
