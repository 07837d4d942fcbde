#!/usr/bin/env python3
"""Runs the performance benchmarks of a build tree and writes docs/performance.md with every figure
next to its goal, plus docs/performance-frame.svg (frame time against enemy count, full frame and
bare crowd).

    tools/bench_report/bench_report.py BUILD_DIR [--out docs/performance.md] [--no-callgrind]

Timed figures come from Google Benchmark's JSON; instruction counts from callgrind, which counts the
same on a busy machine as on an idle one. A benchmark that is missing or fails is reported as such
and the rest still run.
"""
import argparse
import datetime
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CROWD_FRAMES = 15 * 20  # bench_crowd: kBlocks x kBlockFrames per kind
CROWD_COUNTS = [300, 1000, 2000]
WAVES_FRAMES = 300  # bench_waves: BM_Level1FrameWithEnemies iterations


NOTES = """## What changed, and the figures before

### Trigger pairs settled from the shapes, and the dead found by creation order

Before: the tree at the start of this round (2112fde), after: this one. Instructions are callgrind's
over bench_horde's 120 frames at 2,000 alive.

| figure | before | after | goal |
|---|---:|---:|---|
| horde frame, 2,000 alive, instructions | 26.8 M (3,219.0 M over 120 frames) | 26.1 M (3,134.2 M) | |
| one enemy, one frame, at 300 (bench_waves' rows; the report before this one and this one) | 10,897 | 10,783 | ≤ 15,000 |

- **Trigger pairs of a box with a box, capsule or sphere are settled from the shapes** before GJK
  (engine/physics/box_overlap): two boxes by the separating axes of their cores (meeting cores
  touch; a gap along one axis beyond the margins keeps them apart), a capsule or sphere by the
  nearest point of its segment or centre to the box's core (a golden-section search along the
  segment, whose distance to a box is convex). Each answers only when a millimetre clear of what GJK
  would say, and leaves the rest to it. Nearly every pair the horde left to GJK was of these
  kinds, an enemy's capsule or hit box reaching into a box: about 300 runs of GJK, of 2,800
  instructions each, a frame (3,189.0 M to 3,134.2 M). The randomized trigger test against the exact query
  now also places shapes off the zone's edges; it was checked to fail with the edge axes, the
  touching margin or the core overlap taken out, and agreed with GJK over 40,000 trials. bench_crowd's
  traces (0953dcd6, 11b7e16c, 5c3d6cbd) and the bot's end states of Levels 5, 8, 10 and the horde
  (seed 3) are unchanged.
- **Freeing the dead finds them in the object list by creation order** and compacts it once, where
  it asked a pointer set about each of the scene's 27,000 objects in every frame with a death
  (3,219.0 M to 3,189.0 M).
- **Looked into, not kept:** Detour's neighbour grid query is still 22 % of the horde and its
  update a further 16 %, both inside the system library; the animators' slerps are 2.5 % in the
  sine alone, and must stay bit for bit what they are while hit boxes hang from the limbs.
- The horde at 2,000 ran in 7.1 to 11.6 ms on this host on this day (load under 2), against 5.3 to
  6.7 ms for more instructions two rounds ago: the timed goal stays unmet here.

### The drawn components' list, and the picture's main thread counted

Before: the tree at the start of this round (ea2d934), after: this one, built alike. Instructions are
callgrind's for one measured frame of the main thread; the timed pairs were taken alternately.

| figure | before | after | goal |
|---|---:|---:|---|
| windowed horde, 1,000 on screen, drawing and presenting (three alternating pairs) | 16.7 / 17.5 / 17.7 ms | 15.5 / 15.7 / 16.5 ms | |
| the same, frames per second | 46.1 / 43.1 / 42.4 | 47.5 / 47.3 / 44.7 | ≥ 30 |
| busy level, 500 shipped walkers, the main thread's instructions for one frame | 26.76 M | 26.55 M | |
| the same, the renderer's own walk (`collect`, self) | 604 k | 549 k | |

- **The scene lists the components that draw** (engine/scene/DrawnList): the types registered
  `.drawn()` (mesh renderers, block models, particle bursts, blob shadows, world text, light, sky,
  canvases) are listed as they are added, ordered by their object's creation and then by the order
  added, which is the order a walk over every object and its components meets them, and leave the
  list when freed. The renderer's collect, its light and sky lookups and the canvases' draw order read
  the list instead of walking every object: a horde of 1,000 is 13,459 objects, a sixth of which draw.
  A randomized test holds the list to that walk through creations, late additions, deaths and
  unloads (and fails with the order or the removal taken out); the pictures of the game's scenes and
  of bench_render's cases are the same to the pixel.
- **bench_render counts the main thread's instructions** for one frame (`drawMeasuredFrame`), which
  the host's load does not move, and draws six frames before measuring: llvmpipe was still
  compiling shader variants in a scene's third frame. With 10 stand-ins the frame is 2.05 M
  instructions, with 500 it is 20.6 M, ten times as many, while the time is about three times:
  with 10 the picture's time is the rasteriser threads filling the screen, with 500 it is the main
  thread setting up triangles.
- **Where the 500-enemy frame's main thread goes**, measured with that count:
  - Drawing the 2,058 facing boxes with three, two or one of their faces: 20.64, 17.34 and 13.75 M,
    so each face (two triangles and the corners they add) costs about 1,700 instructions in the
    driver: vertices, set-up and binning.
  - The mesh shader's lighting is 0.7 M (3.5 %).
  - The blob shadows from one vertex buffer built on the CPU instead of 500 instances: 2.12 M to
    1.63 M with the building counted, a quarter of the shadows' 8 %; not kept.
  - So the per-instance overhead is small and triangles are the lever, as found before.
- **Tried for the horde and not kept:** neighbourRange 0.95 instead of 1.1. The frame fell by 1.6 %
  (3,228 M to 3,175 M instructions over 120 frames at 2,000), since each neighbour search still meets
  its cap of 32 candidates in a jam; too little to change how the horde walks for.
- The horde at 2,000 ran in 10.1 ms on this host on this day, against 5.3–6.7 ms on the same code the
  day before: the 4 ms goal stays unmet, and the host's speed moves it more than any change of this
  round.

### The sky behind the meshes, and where the picture's time goes

Before: the tree at the start of this round (1fbcfbf), after: this one, built alike, five runs
of each taken alternately in one sitting (medians).

| figure | before | after | goal |
|---|---:|---:|---|
| Level 1 with a wave, the whole picture (bench_ui BM_Level1WaveFrame) | 3.85 ms | 2.88 ms | |
| busy level, 10 stand-ins / 500 stand-ins | 2.57 / 5.46 ms | 1.70 / 5.52 ms | |
| busy level, 10 shipped walkers / 500 | 2.48 / 6.35 ms | 1.80 / 6.04 ms | |
| 500 against 10, stand-ins | 2.12 × | 3.25 × | ≤ 2 |

- **The sky is drawn after the opaque meshes**, on the far plane with the depth test, so its
  shader (the dearest per pixel: two matrix products, a normalize and a power) runs only where no
  mesh stands, instead of on every pixel before the meshes covered it. The pictures of the main
  menu, Level 1, the horde, the shop and the leaderboard are the same to the pixel. The hand-over of
  the sky to llvmpipe's threads before the meshes goes with it. An earlier round tried this and
  kept the sky first because the 500-against-10 ratio got worse; it does, but only because the
  10-enemy frame gets 0.8 ms faster while the 500-enemy one stays where it was, and every frame a
  player sees is as fast or faster. So the ratio now reads 3.2 × and is not met.
- **What the 500-enemy picture costs on llvmpipe**, measured again: the main thread's set-up of
  each visible triangle. Drawing the busy level's 2,867 boxes from one vertex buffer built and lit
  on the CPU (tried, not kept) took about 0.9 µs of the main thread's CPU per box in the draw call,
  in step with the faces drawn (one, two or three faces a box: 1.0, 1.6–1.9, 2.65 ms), so about
  160 ns a triangle, and the frame was no faster than with instances (five pairs: 6.43 against
  6.34 ms). A sixteenth of the pixels (320 × 180) took the 500-enemy frame's main thread from 5.5 to
  4.7 ms; turning the depth test off saved 0.3 ms. Two times wants a third fewer triangles per
  enemy: simpler or earlier far figures, a look decision. Far figures from 25 m or 20 m cut the
  shipped walkers' triangles by 11 and 14 % (18,313 to 16,297 and 15,709), which moved the frame by
  less than the runs' spread.
- **bench-report's rendering figures are medians of five interleaved runs** of each case, with the
  range of the runs' own ratios; a single run moved the ratio by a tenth between two reports of
  the same code.
- **A canvas never leaves fewer units across than its reference width.** On a 4:3 tablet the
  blend of width and height fits left 1,662 units of the menu's 1,920: the info panel ran over the
  hero, the right arrow over Exit, and the HUD's item bar under the jump button. Narrower screens
  now fit the width; 16:9 and wider are unchanged to the pixel.
- **The windowed horde's frame lost two scene-wide walks a frame.** In a horde of 1,000 the scene
  holds 13,459 objects and 14,490 components.
  - The renderer looked the light up twice a frame, and the sky once, by collecting every matching
    component of the whole scene. Now it looks each up once a frame and stops at the first enabled
    one, which every scene lists among its first objects.
  - Finding a component by type compared type_index, that is mangled names, for each component that
    was not the one wanted; for a non-final type it also tried a dynamic_cast. That cost every
    canvas search (each frame, and each touch), the renderer's own walk over the scene, and every
    getComponent call.
    - Now a registered type is matched by its one TypeInfo pointer.
    - A final type (Canvas) skips the dynamic_cast.
  - BM_HordeWindowFrame at 1,000, alternating pairs: 44 → 64 fps in a quiet moment. In a busier
    hour: 46.6 → 51.6 fps from the type compare alone, with drawing and presenting at 14.4 ms
    against 16.3.
  - The pictures are unchanged: a test holds that the first enabled light lights the scene.
  - What is left of the renderer's own cost is its walk over every object to find the 2,300 that
    draw, about 3 ms of that frame. A list of the drawn components kept by the scene would cut it to
    a sixth.
- **Tried for the horde and not kept**: the crowd's neighbour grid at other cell sizes (the grid's
  cell is three times maxAgentRadius): 0.5 was slower at 2,000 (7.2–7.3 against 5.5–6.6 ms), 1.5
  and 2.0 within the host's spread (5.5–10.5 ms).

### The horde's frame reads less: dead components, moved boxes, agents and motors

Before: the tree at the start of this round (eecf742), after: this one, built alike. Cache lines are
callgrind's (a 1 MB last-level cache, reads and writes, 120 frames of the horde at 2,000); it
models no prefetcher, so a list read in order counts as fully as one chased through pointers. The
timed pair was taken alternately on one core, nine runs each, on a host whose speed moved by half
between runs.

| figure | before | after | goal |
|---|---:|---:|---|
| horde frame, 2,000 alive, cache lines past 1 MB | 197 k | 182 k | |
| horde frame, 2,000 alive, instructions | 26.9 M | 26.8 M | |
| horde frame, 2,000 alive, timed side by side on one core (ten pairs, medians) | 6.7 ms | 6.5 ms | < 4 ms |

- **The dead leave the update lists by name**: the scene dropped dead components from its lists by
  reading every listed component's flags, whenever anything had died that frame, which in a horde
  is most frames: 10,000 cache lines a frame at 2,000 enemies. It now asks the short list of what
  died (flushDestroyed: 1.21 M lines over 120 frames to 0.14 M).
- **A moved box or capsule asks a window beside the collider list** whether its broadphase box
  still holds it (engine/physics/ProxyWindow). The window works the shape's bounds out from the
  pose alone, with a tenth of a millimetre to spare, and says yes only where the exact test reading
  the shape, the collision object and the proxy would keep the box, so the broadphase holds what it
  held and every pair is the same: bench_crowd's traces and the bot's end states of Levels 1, 5, 8,
  10 and the horde did not change. A randomized test holds the window to the exact test for boxes
  and capsules turned and tipped at random, and was checked to fail with the turn, the spare-room
  rule or the margin taken out.
- **An agent's and a motor's per-frame fields share their first two cache lines**: the crowd's
  passes before and after its update read three lines of each NavAgent, and a motor's update read
  its heading flag from its fifth line. The agent now tells the crowd of a change by comparing with
  what it last gave it, which also mends an agent that joined with a negative acceleration: the
  crowd was given that figure and the agent moved until some setting changed (184 k to 182 k lines
  a frame).
- Timed, the whole round against the tree before moved the horde by less than the host's own
  spread (the frame took 4.9 to 8.2 ms from run to run in those twenty runs); the cache lines are
  the figure to go by.
- The horde's crowd is still 54 % of its instructions, a fifth of them Detour's neighbour grid
  search (in a jam each search meets its cap of 32 candidates), and what is left of the rest is a
  few cache lines each in many places (the animators' pivots, the colliders, the motors). The
  4 ms goal stays unmet on this host: the same code ran the frame in 6.5 to 12 ms within the hour.

### Far walkers head for their next corner, looked up at most six frames apart

Before: the tree at the start of this round (74244e2), after: this one, built alike. Instructions and
cache lines come from callgrind; the timed figures are those of this report against the round
before's, since this machine's speed moved by half within the hour.

| figure | before | after | goal |
|---|---:|---:|---|
| one enemy, one frame, at 300 (bench_waves' rows, the goal's figure) | 15,713 | 10,938 | ≤ 15,000 |
| full frame / bare crowd by instructions at 300, as shipped | 1.23 | 0.89 | |
| horde frame, 2,000 alive, instructions | 30.1 M | 26.9 M | |
| horde frame, 2,000 alive, cache lines past 1 MB | 198 k | 197 k | |
| a whole bot game, Level 5, seed 3 (`wavegate --headless --autoplay`; both won with 4 of 30 portal life left), instructions | 6,884 M | 6,698 M | |
| the bot's wins over 200 seeds, Levels 1–10 (`tools/balance --seeds 200 --heroes 1`) | 1,695 of 2,000 | 1,686 of 2,000 | |

- **NavMeshSettings.steeringRange** (world units; 0: off): DetourCrowd walks every agent's
  corridor for its next corners each update, the largest part of a walker's frame (about 6,500 of
  bench_waves' 15,713 instructions). Beyond the range from the main camera a walker is handed to
  the crowd as velocity-driven toward its next corner, bending toward the corner after and slowing
  for the end of its path as the crowd's own steering does. The corners are looked up again after
  at most six frames, as soon as the walker comes within two radii of its next corner at its speed,
  and when its speed or size changes; between look-ups the crowd holds the velocity it was given and
  nothing of the walker is read but a countdown, because the horde's 2,000 walkers are more than
  the cache holds: a first version that steered every far walker every frame read more cache lines
  than the corner search saved. The crowd still moves the walker on the mesh, keeps it apart from
  its neighbours and resolves collisions, and skips its corner search and path checks. It cuts a
  velocity-driven agent's corridor down to the polygon it stands on, so the path is kept beside it
  (engine/nav/detour/FarSteering) and brought up to that polygon whenever it is read; coming within
  the range, 2 m inside it, the walker takes up full steering from where it stands without
  planning anew. A kept path that stops leading to its end is planned again by the crowd; none was
  in whole bot games of Levels 5 and 8. Every level and the horde set 25 m, the avoidanceRange. The
  web build's browser crowd gives no access to a walker's path, so there every walker steers fully.
- Walkers of bench_waves drawn from above, both ways, take the same ways round the same rocks.
  Over 200 seeds the bot's wins per level moved by ten or fewer (Level 6 148 against 157, Level 7
  130 against 139, Level 10 127 against 117), each within the seeds' own spread, and idling still
  loses every level.
- **BM_CrowdVsFullFrameSameSteering** replaces BM_CrowdVsFullFrameEveryoneAvoiding: with both
  far-walker shortcuts off, every walker steers as the bare crowd's agents do. Its walkers end
  where the old benchmark's did (ed5efb69 / ca7dc9b5 / ef488d74), so the far-walker code changes
  nothing within the range.
- In a real game few walkers are far from the hero at once, so a whole game gains little (Level 5:
  −2.7 %); the gain grows with the crowd.

### No velocity sampling far from the camera, box triggers without GJK, and what was tried for the crowd

Before: the tree at the start of this round (b3190c3), after: this one, built alike. The timed
figures were taken alternately in one sitting (four runs each, medians); instructions come from
callgrind. In a quiet moment of the same day the after-tree ran bench_crowd's ratios at
1.25 / 1.02 / 1.11 and the horde at 2,000 in 2.73 ms; an hour later, on the same code, the horde
took 6.8 ms. This machine's speed moves with whatever else its host runs.

| figure | before | after | goal |
|---|---:|---:|---|
| one enemy, one frame, at 300 (bench_waves' rows, the goal's figure) | 17,393 | 15,713 | ≤ 15,000 |
| one enemy, one frame, at 300 (bench_crowd's lines) | 19,409 | 17,356 | |
| full frame / bare crowd by instructions at 300, as shipped / every walker sampling | 1.37 | 1.23 / 1.37 | |
| full frame / bare crowd, timed, 300 / 1,000 / 2,000, as the game ships | 1.54 / 1.33 / 1.62 | 1.25 / 1.03 / 1.35 | ≤ 1.5 |
| the full frame alone, µs, 300 / 1,000 / 2,000 | 566 / 2,806 / 6,717 | 459 / 2,128 / 5,711 | |
| the same with every walker sampling (BM_CrowdVsFullFrameEveryoneAvoiding), three runs | | 1.49–1.57 / 1.31–1.32 / 1.47–1.54 | |
| the bot's wins over 60 seeds, Levels 1–10 (`tools/balance --seeds 60 --heroes 1`) | 515 of 600 | 513 of 600 | |
| loading a level (bench_levels BM_LoadLevel, Levels 1–10) | 21–31 ms | 21–30 ms | |

- **NavMeshSettings.avoidanceRange** (world units; 0: off): beyond it from the main camera an
  agent leaves velocity sampling off and only keeps apart (separation and the crowd's pushing
  still act); it takes sampling up again 2 m inside the range, so that a walker on the edge does
  not switch every frame. Sampling is about a sixth of a walker's frame. Every campaign level sets
  25 m, where a walker is about 50 px tall; the horde samples nowhere. The camera moves in the
  simulated frame (the hero's motor), so same-seed runs and replays stay identical. Over 60 seeds
  the bot's wins per level moved by at most five either way (Level 5 54 against 59, Level 7 41
  against 37, Level 10 32 against 36), and idling still loses every level.
- **Box triggers settle clear pairs from the other shape's bounds**: a box with the other's
  bounding box wholly beyond one of its faces is apart, one whose core holds it is touching, each
  only when a millimetre clear, so the answer is GJK's. A zone holding a walker, or a wall beside
  one, paid a GJK run of about 2,800 instructions for each of the walker's three colliders every
  frame (bench_waves: 15,856 to 15,713; bench_crowd's traces unchanged). The randomized test of
  this against overlapBox found GJK calling a thin capsule that pokes a few centimetres into a
  turned box 20 cm away when it starts from the capsule: a pair is now called apart only when a
  second try from the other shape agrees (the bot's wins over 60 seeds did not move).
- **bench_crowd** keeps its ratio as the game ships, against a bare crowd in which every agent
  samples, and adds BM_CrowdVsFullFrameEveryoneAvoiding, the same frame with every walker
  sampling: the cost of the rest of the frame on the same steering, which is where it was.
- **The 15,000 of the goal is read off bench_waves** (Level 1 with 300 walkers less Level 1
  alone), as the goal was set; bench-report now measures it.
- **A layered navmesh** (Recast's layer partition instead of the watershed over the distance
  field) was built, measured and taken out again. Level 1 had 89 polygons instead of 121, the bare
  crowd on bench_crowd's lines cost 7 % less (13,516 instructions an agent) and bench_waves' rows
  came to 14,681 with the far walkers' plain steering, under the goal. But Recast's polygon merge
  over the larger regions made loading a level up to nine times slower (bench_levels: Level 6
  26 against 228 ms, Level 10 31 against 192 ms), while the crowd's instructions over whole bot
  games of Levels 1, 5 and 8 fell by 0–7 %: the benches' walkers cross Level 1 along x, the way
  the sweep runs, so their corridors gained most. A monotone partition builds in a third of the
  watershed's time and cost the bench's crowd 19 % less, in long slivers; it was not tried on the
  campaign.
- **Also tried:** a larger region merge area (116 polygons, the bare crowd at 14,300); a coarser
  outline simplification (99 polygons, 13,524, but rocks and walls lose up to half a cell of their
  outline); the far figures from 20 m instead of 30 (500 ÷ 10 drawn: 1.80–1.94 for the
  stand-ins, 2.21–2.43 for the shipped walkers, against 2.00–2.38 and 2.59–2.84): the still
  pictures hardly change, but the far walkers' arms and legs stop moving apart 10 m nearer the
  hero, which is for whoever owns the look to decide.
- **What the picture costs.** Drawing 2,500 boxes as one pre-transformed mesh instead of 2,500
  instances costs llvmpipe 6–17 % less: its work on the main thread goes by vertex and triangle,
  not by instance, so fewer triangles is the lever left.

### Denser enemies: cache-line layouts, shared shapes, Bullet's walks, tag lookups

Before: the tree at the start of this round (a60091e), after: this one, built alike. Instructions
and cache lines come from callgrind and do not move with the machine; the timed ratios were taken
alternately, five runs each, in two sittings, because this machine's speed moved by a third between
them (the bare crowd at 300: 316 µs in the quick sitting, 452 µs in the slow one).

| figure | before | after | goal |
|---|---:|---:|---|
| cache lines one enemy brings in per frame past a 1 MB cache, at 300 | 96.9 | 67.7 | |
| one enemy, one frame, at 300 (bench_waves' rows, the issue's figure) | 17,546 | 17,395 | ≤ 15,000 |
| one enemy, one frame, at 300 (bench_crowd's lines) | 19,575 | 19,409 | ≤ 15,000 |
| full frame / bare crowd, timed, 300 / 1,000 / 2,000, quick sitting | 1.57 / 1.39 / 1.61 | 1.52 / 1.31 / 1.67 | ≤ 1.5 |
| the same, slow sitting | 1.65 / 1.87 / 2.23 | 1.70 / 1.90 / 2.00 | ≤ 1.5 |
| horde frame, 2,000 alive, instructions | 30.3 M | 30.0 M | |
| a whole bot game, Level 1 / Level 10 (`wavegate --headless --autoplay`), instructions | 4,731 M / 7,578 M | 4,204 M / 6,768 M | |
| `findAllWithTag("Enemy")` among 6,000 objects (bench_core BM_FindByTag) | 8.0–11.3 µs | 0.42 µs | |

Every walker of bench_crowd still ends at the same place (traces ed5efb69, ca7dc9b5, ef488d74),
and the bot's reports of Levels 1, 5 and 10 are the same to the byte but for the wall time.

- **Objects by tag** (engine/scene/TagIndex): `findWithTag` and `findAllWithTag` read only the
  objects with the tag, in creation order, instead of walking the whole scene (a wave of 300 is
  6,000 objects, a cache line each). The camera is looked up that way every drawn frame, the
  hero's list of enemies on every death, the bot every frame: nearly all of the whole bot game's
  11 % is these walks. "Untagged" is still found by walking.
- **Cache-line layouts.** Transform is aligned to a line with its world matrix in the first and
  what is read and written every frame in the second: three lines, where at a heap block's
  arbitrary start the same 192 bytes spanned four three times out of four (96.5 to 86.9 lines per
  enemy). GameObject keeps what every frame asks of it (alive, active, components, scene) in its
  header's line, Collider its step's fields in its first two (a box or capsule collider is three
  lines), ZombieMotor the fields its update reads in its first ones.
- **GameObjects live side by side in chunks**, as components already did, so an enemy's objects,
  made together, sit together instead of wherever the heap had an aligned gap (81.3 to 78.8).
- **Colliders alike share one Bullet shape** (engine/physics/ShapeCache): a wave's boxes and
  capsules are a handful of shapes in cache instead of one cold shape per collider each step
  (86.8 to 81.3). Shapes are never changed once made; a collider that changes size gets another.
- **Bullet's per-step walks go over the bodies that can move** (engine/physics/MoversWorld): the
  bounds update, the kinematic-state save and the islands walked every collision object and wrote
  two fields of each, for the crowd's still colliders, which sleep as static objects and keep the
  same values every step (78.8 to 74.3 for the islands alone).
- **The animator's tracks hold their objects' handles** instead of indices into the bind-pose
  table, which spans several lines per enemy (74.3 to 70.2).
- **What the lines bought.** A third fewer lines per enemy moved the timed ratio by a few
  hundredths at 300 and 1,000, within the machine's swings, and not at 2,000. By instructions the
  frame is 1.37 × the bare crowd; at 2,000 our part is still about 5,000 instructions per enemy,
  and the frame's time goes on memory shared with the crowd's own, which our data pushes out (its
  agents' passes now miss about 10 lines per agent that the bare crowd keeps).
- **Tried and not kept:** aligning every component to a cache line (no fewer lines: components'
  busy fields sit in their first line already); a finer or coarser crowd neighbour grid for the
  horde (a maxAgentRadius of 0.5 instead of 1 made the horde's neighbour search 10 % dearer, 6.36 M
  against 5.79 M instructions a frame, as each walker lands in more cells); flushing the software
  rasteriser mid-pass or drawing big batches in chunks (no gain, or slower).

### Less memory per enemy per frame, far figures, and what was tried for the picture

Before: the tree at the start of this round (adec5bb), after: this one, built alike and run
alternately on the same machine (timed: five alternations each, medians; instructions and cache
lines: callgrind). This machine ran the round's starting tree half as fast again as the round
before did (the horde at 2,000: 5.1–5.9 ms here against 3.55 ms in the table below), and its
speed moved by up to 1.7 × within minutes on a quiet machine: twenty minutes after the pairs
below, the same two builds gave 9.45 and 7.2 ms. So only figures taken side by side are compared,
and the timed tables above are one sitting's.

| figure | before | after | goal |
|---|---:|---:|---|
| cache lines one enemy brings in per frame past a 1 MB cache, at 300 (bare crowd: 0.6 per agent) | 136.6 | 96.9 | |
| full frame / bare crowd, timed, at 300 / 1,000 / 2,000 (quiet machine) | 1.70 / 1.88 / 2.49 | 1.62 / 1.66 / 2.05 | ≤ 1.5 |
| one enemy, one frame, at 300 (bench_waves' rows, the issue's figure) | 17,823 | 17,546 | ≤ 15,000 |
| one enemy, one frame, at 300 (bench_crowd's lines) | 19,972 | 19,575 | ≤ 15,000 |
| horde frame, 2,000 alive, timed (one core, same machine) | 5.1–5.9 ms | 4.3–4.5 ms | < 4 ms |
| horde frame, 2,000 alive, instructions | 31.1 M | 30.3 M | |

Every walker of bench_crowd still ends at the same place (traces ed5efb69, ca7dc9b5, ef488d74),
and the whole suite, the waves scenarios and the same-seed tests are green.

- **Why the timed ratio stays above 1.5.** At 300 the bare crowd's whole working set stays in
  the 1 MB L2: 0.6 cache lines per agent per frame come from further out. The game's frame
  brings in about a hundred per enemy: its objects, transforms, components and Bullet objects are
  spread over the heap, and a frame touches a few kilobytes of them per enemy. That, not the
  instruction count (ratio 1.38), is the gap. The cache-line count is now part of this report.
- **Transforms are worked out when read.** A change marks only the transform itself; a child
  sees on reading that its parent was refreshed since (versions); a read with nothing marked
  anywhere since the last one returns at once. Marking every child on each move touched an
  enemy's whole tree (a dozen objects) several times a frame, most of them never read: 12 lines
  per enemy per frame.
- **The physics step walks its colliders once** (the impulse reset and the write-back were two
  more walks over every collider), finds a collider's root again only when the scene's parents
  or layers changed (a hierarchy serial), and keeps on the collider which broadphase tree its
  proxy is in.
- **Freeing what died looks only at the objects that died or lost a component**, through a
  PointerSet (a bit per hashed address before a sorted list), instead of reading every object and
  component of the scene whenever anything was destroyed, which in a wave is most frames.
- **Prefetching the colliders a few ahead** in the physics walk was tried: no measurable gain, not kept.
- **The campaign with avoidanceQuality 0** (velocity sampling off, as the horde has it) was
  measured: one enemy 14,572 instructions on bench_waves' rows (goal met) and 17,035 on
  bench_crowd's lines. Not shipped: the bot's balance moved on every level and Level 10 fell
  from 24/30 to 12/30 wins, below its goal. neighbourRange 1.1 alone: 15,946; both: 14,169.
- **Far figures**: BlockModel.farModel and farDistance (content): beyond it a simpler figure of
  fewer parts hangs from the same pivots, so the animator moves it too. Level 1's zombie, runner,
  archer and the piggy get one at 30 m, where a walker is about 40 px tall; closer pictures are
  unchanged to the pixel. Big opaque box batches draw only the three faces each box turns to the
  camera (half the triangles, the same picture).
- **Tried for the picture and not kept** (llvmpipe, 1280 × 720): building big box batches into
  one lit vertex buffer on the CPU (6–15 % faster with the stand-ins, −14 to +7 % with the
  shipped walkers: the time is in the rasteriser threads' pixel work, not per instance); opaque
  instances front to back (no gain within the noise); the sky after the meshes (the 10-enemy
  frame 25 % faster, the 500 one not faster, the ratio worse). A test now holds that the sky takes
  exactly the pixels no mesh covers.

### The broadphase, transforms, crowd settings and the horde's field

Before: the tree at the start of this round, measured with the same commands (callgrind for
instructions; the horde timed on the same busy machine).

| figure | before | after | goal |
|---|---:|---:|---|
| full frame / bare crowd at 300, instructions (the bare crowd with the level's crowd settings, 1,308 M) | 1.53 (1,996 M) | 1.41 (1,846 M) | ≤ 1.5 |
| one enemy, one frame, at 300 (bench_crowd's lines) | 21,634 | 19,972 | ≤ 15,000 |
| one enemy, one frame, at 300 (bench_waves' rows, the issue's figure, per live enemy) | 18,866 | 17,823 | ≤ 15,000 |
| horde frame, 2,000 alive, timed | 9.95 ms (level 1's meadow) | 3.2–3.7 ms | < 4 ms |
| horde frame, 2,000 alive, instructions | 60.4 M | 31.1 M | |
| horde in a window, 1,000 alive and on screen, llvmpipe, 1280 × 720 | not measured | 46–82 fps uncapped (busy to quieter machine), 60 with the game's cap | ≥ 30 fps |

Every walker of bench_crowd still ends at exactly the same place (run traces ed5efb69, ca7dc9b5,
ef488d74 at 300, 1,000, 2,000, before and after every engine change below), and the waves
scenarios and same-seed tests are unchanged.

- **The broadphase is two bounding-volume trees** (engine/physics/QuietBroadphase): the still and
  kinematic colliders of quiet-layer trees (a crowd's enemies) in one, everything else in the
  other. A moved quiet box is looked up only among the others, which are few; the others are
  looked up in both. Sweep and prune sorted every box's ends against every other's along each
  axis, and at 2,000 a walking horde crossed hundreds of far-away ends per step: nearly a quarter
  of the horde's frame. Bullet's own single tree was tried first and was worse: every moved enemy box
  met dozens of its neighbours' boxes only to have the pair refused.
- **Quiet boxes keep a wider sideways margin** (0.75 m instead of 0.25 m, not upwards, so sensors
  stay clear of the ground's box): they meet few candidates, and the horde's tree updates cost
  half as much (163 M to 78 M over 120 frames).
- **Transform keeps its world rotation and scale** next to its world matrix, refreshed together,
  and builds its local matrix directly instead of two general 4 × 4 products. A collider's pose
  sync read the whole parent chain's rotations and scales every step.
- **Animation clips work out each rotation key's turn to the next once** when read; sampling skips
  an arc cosine and a sine per track and gives slerp's answer to the bit.
- **NavMeshSettings.neighbourRange** (world units; 0, the default, keeps each agent's own four
  radii): how far agents look for neighbours and walls. The native backend applies it; the horde
  sets 1.1 and avoidanceQuality 0 (separation keeps its walkers apart; velocity sampling was
  nearly a quarter of its crowd). Level 1 and the campaign set neither: their walking and their balance are
  as they were.
- **bench_crowd's bare crowd takes the level's crowd settings** — its size, its neighbour grid
  (the level's crowd sizes the grid by the mesh's agent radius), avoidance and range — as the
  level's own crowd does. Before, it was built with a smaller neighbour grid than the level's and
  cost more (353 against 315 µs at 300, 4.7 against 3.6 ms at 2,000), which flattered the ratio.
- **The horde's field** (content/scenes/Horde.json): 104 m square instead of level 1's 64 m
  meadow with its walls' gaps, the portal in the middle, seven doors and eleven roads walked in
  five lanes, way points at most 12 m apart (a walker's path, and the crowd's search for its next
  corners, then reach only to the next one), door pads and the portal's close zone on the quiet
  layer (only the hero and the trap builder care about them), and the hero's quarter walled
  against the archers' stray shots. At 2,000 the old meadow jammed at its gaps and portal.
- **bench_horde** keeps the parked hero standing (felled, he stops every enemy's logic and the
  frame measures a level at rest) and gains the windowed case.

What is left: one enemy at 300 on level 1 is still about 20,000 instructions against a goal of
15,000, because the bare crowd alone is 14,528 per agent there: Detour's corner search along the
corridors (these lines cross the whole level) and velocity-sampling avoidance. Level 1 with the
horde's crowd settings was tried and not shipped: one enemy 16,868, the bare crowd 11,430 per
agent, the ratio 1.52 — neither goal met, and the campaign's waves would walk differently (its
balance runs again). The timed ratio at 300 stays above 1.5 (about 1.6) while the instruction
ratio is 1.41: our part of the frame touches more memory per enemy (objects, transforms, bodies)
than the crowd's packed agents. In the horde the crowd is now two thirds of the frame; the rest is
the physics pose sync of three colliders per enemy, the animators and the enemies' own logic.

### The round before (trigger pairs, quiet layers, routines)

Measured under callgrind on the tree before these changes, with the same commands (`bench_crowd`
at 300 walkers, 300 frames of each kind; its bare crowd then had its own smaller neighbour grid):

| figure | before | goal |
|---|---:|---|
| full frame / bare crowd at 300, instructions | 2.19 (2,833 M / 1,294 M) | ≤ 1.5 |
| full frame / bare crowd, timed (busy machine) at 300 / 1,000 / 2,000 | 3.66 / 1.81 / 3.68 | ≤ 1.5 |
| one enemy, one frame, at 300 (bench_crowd's lines) | 30,949 | ≤ 15,000 |
| one enemy, one frame, at 300 (bench_waves' rows, the issue's figure; after: 18,866) | 25,993 | ≤ 15,000 |
| one routine resume, body included | 50.0 | ≤ 30 |
| horde frame, 2,000 alive (timed; the first horde build, before the quiet layers) | 232 ms | < 4 ms |

- **Trigger pairs within one object tree are gone.** An enemy's capsule and its own body and head
  sensors overlap always; each step they were tested with GJK, sorted, and reported to every
  component of the enemy, which nothing listened to. A third of the crowd's physics.
- **A trigger's shape change no longer walks every pair in the world** (only solid shapes have
  cached contact algorithms to clean): a turret's or police man's growing sensor paid it each step.
- **Moved kinematic colliders keep a broadphase box with slack** and update the broadphase only
  when the shape leaves it; the shapes' own boxes settle the extra candidate pairs before GJK.
- **PhysicsSettings.quietLayers**: two object trees whose roots are both on a quiet layer never form
  trigger pairs, and the broadphase never makes them. Level 1 and the horde set the enemy layer
  (7) quiet: nothing listens to one enemy's sensors touching another's, and in a dense crowd those
  pairs were most of the physics (at 2,000 on Level 1 the ratio went from 3.5 to 1.25). Level 2
  and the later levels do not set it yet.
- **Routines**: `nextFrame()` is one store, an ended routine clears its wait, and the scheduler's
  next-frame path reads one field to know a routine is alive and still waiting a frame. The rest of
  a resume is the compiler's coroutine entry (15 instructions of the 45), which bounds what the
  scheduler alone can save.

### Rendering, this round

- **Boxes are drawn from 8 corners** with a flat colour per face (the same lighting) instead of 24
  vertices; spheres and cylinders as before.
- **On a software rasteriser** (llvmpipe, softpipe) the frame is handed to its threads after the sky
  when at least 512 instances follow, so they shade the sky while the meshes are set up; never on a
  real GPU, where splitting the frame costs tiled phone GPUs more.
- **One mirrored box, or a box round the camera, no longer turns face culling off for its whole
  batch**: such boxes are drawn apart (Level 1 with a wave: 11 draw calls).
- **Instances are uploaded once a frame** instead of once a pass.
- **Hidden interface is not drawn**: transparent, wholly off-screen, or wholly under a later opaque
  image (text judged by where its letters fall). The shop draws 266 triangles instead of 960, the
  same picture; Level 1's HUD already switched its panels off.
- **Shipped enemies set lodDistance**: every enemy model's eyes are detail parts, and the walkers
  (zombie and brute, runner, archer, caster, piggy) leave them out beyond 20 m, where they are under
  three pixels; bosses keep them.
- 500 against 10 enemies (stand-ins): 5.44 / 1.53 ms (3.56 ×) before this round, 4.23 / 1.48 ms
  (2.86 ×) after; with the shipped walkers 6.75 / 1.48 (4.56 ×) → 4.77 / 1.44 ms (3.31 ×). Still
  above 2 ×: on llvmpipe each visible triangle costs about 115 ns of set-up on the calling thread,
  our own work is about 1 % of the profile. Dropping the walkers' arms beyond 20 m as well gives
  2.47 × but changes how the nearest rows of a crowd look (tried, not shipped); 2 × wants a
  simpler far model of an enemy, which is a look decision.
- **Routines**: the scheduler walks one start-order list that carries each routine's ready frame
  and handle (routines started meanwhile wait in a side list); `nextFrame()` costs the routine
  nothing. A resume is 28.1 instructions (45.1 before; 13 of them the routine's own body).

### Rendering, the round before

On llvmpipe the busy level's cost is the vertex work of its 3,000 enemy parts, done on
the calling thread, not pixels or draw calls. The renderer now skips instances and blob shadows
outside the view, culls the hidden faces of opaque boxes (mirrored boxes and boxes round the
camera stay two-sided), and its mesh shaders transform by two matrix-vector products instead of a
matrix product per vertex. Block models can mark small parts "detail" and leave them out beyond
their lodDistance (BM_BusyLevelFrameLod: arms off beyond 30 m); no shipped model sets it yet.
Measured in one sitting, 500 against 10 enemies went from 7.73 / 1.56 ms (4.96 ×) to 5.42 / 1.52
ms (3.57 ×), 4.62 ms (3.08 ×) with the arms left out, 5 draw calls throughout. Level 1 with a wave
running renders byte for byte the same picture as before (docs/render-level1-before.png and
-after.png). Not met: 2 × needs fewer instances per enemy (parts merged into one instance, or a
body-only model far off); hidden HUD panels were not looked at.
"""


def log(text):
    print(text, file=sys.stderr, flush=True)


def run_json(binary, filt, extra=()):
    """Google Benchmark results as a list of dicts, or None."""
    if not os.path.exists(binary):
        log(f"missing {binary}")
        return None
    cmd = [binary, f"--benchmark_filter={filt}", "--benchmark_format=json", *extra]
    log("$ " + " ".join(cmd))
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        log(done.stderr[-2000:])
        return None
    try:
        return json.loads(done.stdout)["benchmarks"]
    except (ValueError, KeyError):
        log("unreadable benchmark output")
        return None


def callgrind(binary, filt, toggles, extra=()):
    """Inclusive instructions of each toggled function, by the toggle pattern."""
    if not shutil.which("valgrind") or not os.path.exists(binary):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "cg.out")
        cmd = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"]
        cmd += [f"--toggle-collect=*{t}*" for t in toggles]
        cmd += [binary, f"--benchmark_filter={filt}", *extra]
        log("$ " + " ".join(cmd))
        done = subprocess.run(cmd, capture_output=True, text=True)
        if done.returncode != 0 or not os.path.exists(out):
            log(done.stderr[-2000:])
            return None
        ann = subprocess.run(["callgrind_annotate", "--inclusive=yes", out], capture_output=True, text=True).stdout
    found = {}
    for line in ann.splitlines():
        m = re.match(r"\s*([\d,]+)\s+\(.*?\)\s+(.*)", line)
        if not m:
            continue
        for t in toggles:
            if t in m.group(2) and t not in found:
                found[t] = int(m.group(1).replace(",", ""))
    return found


def by_name(results, prefix):
    """Runs of the named benchmark that finished (a skipped run reports zero times)."""
    return [r for r in results or [] if r["name"].startswith(prefix) and not r.get("error_occurred")]


def arg_of(name):
    m = re.search(r"/(\d+)(/|$)", name)
    return int(m.group(1)) if m else None


CROWD_RUNS = 3  # bench_crowd runs; each figure is the median over them, with the ratio's range


CROWD_AS_SHIPPED = "BM_CrowdVsFullFrame/"
CROWD_SAME_STEERING = "BM_CrowdVsFullFrameSameSteering/"


def crowd_figures():
    """Per benchmark and N, the median over a few runs of bench_crowd (one run's blocks already
    interleave the two kinds, but a shared machine still moves a whole run's ratio by a tenth or more)."""
    runs = {CROWD_AS_SHIPPED: {}, CROWD_SAME_STEERING: {}}
    for _ in range(CROWD_RUNS):
        results = run_json(BENCH("bench_crowd"), r"BM_CrowdVsFullFrame(SameSteering)?/(300|1000|2000)/")
        for kind, by_n in runs.items():
            for r in by_name(results, kind):
                by_n.setdefault(arg_of(r["name"]), []).append(r)
    return {kind: crowd_rows(by_n) for kind, by_n in runs.items()}


def crowd_rows(runs):
    rows = []
    for n, rs in runs.items():
        ratios = [r["ratio"] for r in rs]
        rows.append({"n": n, "crowd": statistics.median(r["crowd_us"] for r in rs),
                     "full": statistics.median(r["full_us"] for r in rs), "ratio": statistics.median(ratios),
                     "low": min(ratios), "high": max(ratios), "runs": len(rs),
                     "walking": rs[0].get("stillWalking", 0), "trace": rs[0].get("label", "")})
    return sorted(rows, key=lambda x: x["n"])


def cache_lines_per_enemy():
    """Cache lines each enemy (and each bare-crowd agent) brings in per frame past a 1 MB cache, the
    size of this machine's L2: a count that, unlike time, does not move with the machine's load."""
    binary = BENCH("bench_crowd")
    if not shutil.which("valgrind") or not os.path.exists(binary):
        return None
    found = {}
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "cg.out")
        cmd = ["valgrind", "--tool=callgrind", "--cache-sim=yes", "--D1=1048576,16,64", "--LL=33554432,16,64",
               f"--callgrind-out-file={out}", "--toggle-collect=*runFullFrames*", "--toggle-collect=*runBareCrowd*",
               binary, "--benchmark_filter=BM_CrowdVsFullFrame/300/"]
        log("$ " + " ".join(cmd))
        done = subprocess.run(cmd, capture_output=True, text=True)
        if done.returncode != 0 or not os.path.exists(out):
            log(done.stderr[-2000:])
            return None
        ann = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--show=D1mr,D1mw", out], capture_output=True,
                             text=True).stdout
    for line in ann.splitlines():
        m = re.match(r"\s*([\d,]+)\s+\(.*?\)\s+([\d,]+)\s+\(.*?\)\s+(.*)", line)
        if not m:
            continue
        for t in ("runFullFrames", "runBareCrowd"):
            if t in m.group(3) and t not in found:
                found[t] = (int(m.group(1).replace(",", "")) + int(m.group(2).replace(",", ""))) / (300 * CROWD_FRAMES)
    return found if len(found) == 2 else None


def waves_instructions():
    """bench_waves' callgrind figure: one enemy's frame at 300 walkers in Level 1, the level alone
    taken off (the figure the goal of 15,000 was set against)."""
    counts = {}
    for n in (0, 300):
        got = callgrind(BENCH("bench_waves"), f"BM_Level1FrameWithEnemies/{n}/", ["runEnemyFrames"])
        if not got or "runEnemyFrames" not in got:
            return None
        counts[n] = got["runEnemyFrames"]
    # The walkers alive when it measures: a few of the 300 start inside rocks and are gone by then.
    live = [r.get("enemies", 0) for r in by_name(run_json(BENCH("bench_waves"), "BM_Level1FrameWithEnemies/300/"),
                                                 "BM_Level1FrameWithEnemies/300/")]
    if not live or not live[0]:
        return None
    return {"perEnemy": (counts[300] - counts[0]) / (live[0] * WAVES_FRAMES), "live": live[0]}


def per_enemy_instructions():
    counts = {}
    for n in (0, 300):
        got = callgrind(BENCH("bench_crowd"), f"BM_CrowdVsFullFrame/{n}/", ["runFullFrames", "runBareCrowd"])
        if not got or "runFullFrames" not in got:
            return None
        counts[n] = got
    full = (counts[300]["runFullFrames"] - counts[0]["runFullFrames"]) / (300 * CROWD_FRAMES)
    bare = counts[300].get("runBareCrowd", 0) / (300 * CROWD_FRAMES)
    ratio = counts[300]["runFullFrames"] / counts[300]["runBareCrowd"] if counts[300].get("runBareCrowd") else None
    return {"full": full, "crowd": bare, "ratio": ratio, "fullTotal": counts[300]["runFullFrames"],
            "crowdTotal": counts[300].get("runBareCrowd", 0)}


def routine_instructions():
    """Instructions of RoutineScheduler::tick per routine resumed in it (the routine bodies included)."""
    if not shutil.which("valgrind") or not os.path.exists(BENCH("bench_core")):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "cg.out")
        cmd = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", BENCH("bench_core"),
               "--benchmark_filter=BM_RoutineResume/1000$"]
        log("$ " + " ".join(cmd))
        subprocess.run(cmd, capture_output=True, text=True)
        if not os.path.exists(out):
            return None
        tree = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--tree=caller", out], capture_output=True,
                              text=True).stdout
    total = resumes = None
    lines = tree.splitlines()
    for i, line in enumerate(lines):
        if re.match(r"\s*[\d,]+ \([^)]*\)\s+\*\s+\S*RoutineScheduler::tick", line):
            total = int(line.split()[0].replace(",", ""))
        m = re.match(r"\s*[\d,]+ \([^)]*\)\s+<\s+\S*RoutineScheduler::tick.*?\(([\d,]+)x\)", line)
        # The tick's calls into the benchmark's routine body are the resumes.
        if m and any("*" in nxt and "Waiter::loop" in nxt for nxt in lines[i + 1:i + 4]):
            resumes = int(m.group(1).replace(",", ""))
    return total / resumes if total and resumes else None


HORDE_FRAMES = 120  # bench_horde: frames per BM_HordeFrame run
HORDE_REPEATS = 3


def horde_figures():
    """Per alive count: the median and the best of a few runs (a busy machine only ever slows one)."""
    results = run_json(BENCH("bench_horde"), "BM_HordeFrame/", [f"--benchmark_repetitions={HORDE_REPEATS}"])
    runs = {}
    for r in by_name(results, "BM_HordeFrame/"):
        if r.get("run_type", "iteration") == "iteration":
            runs.setdefault(arg_of(r["name"]), []).append(r["real_time"])
    return {n: {"median": sorted(t)[len(t) // 2], "best": min(t)} for n, t in runs.items()}


def horde_instructions():
    """Instructions of one horde frame at 2,000 alive."""
    got = callgrind(BENCH("bench_horde"), "BM_HordeFrame/2000", ["runHordeFrames"])
    return got["runHordeFrames"] / HORDE_FRAMES if got and "runHordeFrames" in got else None


def with_display(fn):
    """Runs fn with a display: the one there is, or a virtual one (Xvfb) for the run."""
    if os.environ.get("DISPLAY") or not shutil.which("Xvfb"):
        return fn()
    display = f":{90 + os.getpid() % 100}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        import time
        time.sleep(2)
        os.environ["DISPLAY"] = display
        return fn()
    finally:
        os.environ.pop("DISPLAY", None)
        xvfb.terminate()
        xvfb.wait()


def horde_window():
    results = with_display(lambda: run_json(BENCH("bench_horde"), "BM_HordeWindowFrame/"))
    runs = by_name(results, "BM_HordeWindowFrame/")
    return runs[0] if runs else None


RENDER_REPEATS = 5  # bench_render runs of each case, interleaved; figures are their medians


def render_figures(prefix="BM_BusyLevelFrame/"):
    """Per enemy count the median frame of a few interleaved runs, and for 500 the range of the runs'
    500-against-10 ratios (run i of 500 against run i of 10): one run moved the ratio by a tenth."""
    results = run_json(BENCH("bench_render"), prefix, [f"--benchmark_repetitions={RENDER_REPEATS}",
                                                        "--benchmark_enable_random_interleaving=true"])
    runs = {}
    for r in by_name(results, prefix):
        if r.get("run_type", "iteration") == "iteration":
            runs.setdefault(arg_of(r["name"]), []).append(r)
    rows = {}
    for n, rs in runs.items():
        rows[n] = {"ms": statistics.median(r["real_time"] for r in rs), "runs": len(rs),
                   "draws": rs[0].get("drawCalls", rs[0].get("draws", 0)), "triangles": rs[0].get("triangles", 0)}
    if 10 in runs and 500 in runs and rows[10]["ms"] > 0:
        by_index = {r.get("repetition_index", i): r["real_time"] for i, r in enumerate(runs[10])}
        pairs = [r["real_time"] / by_index[r.get("repetition_index", i)]
                 for i, r in enumerate(runs[500]) if by_index.get(r.get("repetition_index", i))]
        rows[500]["ratio"] = rows[500]["ms"] / rows[10]["ms"]
        rows[500]["low"], rows[500]["high"] = (min(pairs), max(pairs)) if pairs else (None, None)
    return rows


def render_instructions(prefix="BM_BusyLevelFrame/"):
    """The main thread's instructions for one drawn frame of 10 and of 500 enemies: what llvmpipe's set-up of
    the triangles costs, which the host's load does not move. Each run's one iteration is one frame (under
    callgrind a frame takes longer than the minimum time)."""
    found = {}
    for n in (10, 500):
        got = callgrind(BENCH("bench_render"), f"{prefix}{n}/", ["drawMeasuredFrame"], ["--benchmark_min_time=0.01"])
        if got and got.get("drawMeasuredFrame"):
            found[n] = got["drawMeasuredFrame"]
    return found


def render_instructions_line(counts):
    if 10 not in counts or 500 not in counts:
        return None
    return (f"\nThe main thread's instructions for one frame (callgrind, after six unmeasured frames): "
            f"{counts[10] / 1e6:,.2f} M with 10, {counts[500] / 1e6:,.2f} M with 500 ({counts[500] / counts[10]:.1f} ×).")


def render_ratio_line(rows, with_goal):
    """The 500-against-10 sentence under a rendering table."""
    r = rows.get(500, {})
    if "ratio" not in r:
        return None
    spread = f" (the runs' ratios {r['low']:.2f}–{r['high']:.2f})" if r.get("low") else ""
    goal = f", goal ≤ 2: {verdict(r['ratio'], 2)}" if with_goal else ""
    return f"\n500 against 10, medians of {r['runs']} runs: {r['ratio']:.2f} ×{spread}{goal}."


def hud_figures():
    if not os.path.exists(BENCH("bench_ui")):
        return []
    results = run_json(BENCH("bench_ui"), "BM_")
    return [r for r in results if r.get("run_type", "iteration") == "iteration"]


def svg_chart(rows, path):
    """Frame time (µs) against enemy count for the full frame and the bare crowd."""
    w, h, left, bottom, top, right = 640, 360, 70, 50, 30, 150
    if not rows:
        return False
    xmax = max(r["n"] for r in rows)
    ymax = max(max(r["full"], r["crowd"]) for r in rows) * 1.1
    sx = lambda n: left + (w - left - right) * n / xmax
    sy = lambda v: h - bottom - (h - bottom - top) * v / ymax
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" font-family="sans-serif" font-size="12">',
             f'<rect width="{w}" height="{h}" fill="white"/>',
             f'<line x1="{left}" y1="{h-bottom}" x2="{w-right}" y2="{h-bottom}" stroke="black"/>',
             f'<line x1="{left}" y1="{top}" x2="{left}" y2="{h-bottom}" stroke="black"/>',
             f'<text x="{(left+w-right)/2}" y="{h-12}" text-anchor="middle">enemies</text>',
             f'<text x="16" y="{(top+h-bottom)/2}" transform="rotate(-90 16 {(top+h-bottom)/2})" '
             f'text-anchor="middle">frame time (µs)</text>']
    for i in range(6):
        v = ymax * i / 5
        parts.append(f'<text x="{left-6}" y="{sy(v)+4:.1f}" text-anchor="end">{v:.0f}</text>')
        parts.append(f'<line x1="{left}" y1="{sy(v):.1f}" x2="{w-right}" y2="{sy(v):.1f}" stroke="#ddd"/>')
    for r in rows:
        parts.append(f'<text x="{sx(r["n"]):.1f}" y="{h-bottom+16}" text-anchor="middle">{r["n"]}</text>')
    for key, colour, label, dy in (("full", "#c0392b", "full enemy frame", 0), ("crowd", "#2471a3", "bare crowd", 20)):
        pts = " ".join(f'{sx(r["n"]):.1f},{sy(r[key]):.1f}' for r in [{"n": 0, "full": 0, "crowd": 0}] + rows)
        parts.append(f'<polyline points="{pts}" fill="none" stroke="{colour}" stroke-width="2"/>')
        for r in rows:
            parts.append(f'<circle cx="{sx(r["n"]):.1f}" cy="{sy(r[key]):.1f}" r="3" fill="{colour}"/>')
        parts.append(f'<line x1="{w-right+15}" y1="{top+10+dy}" x2="{w-right+35}" y2="{top+10+dy}" '
                     f'stroke="{colour}" stroke-width="2"/>')
        parts.append(f'<text x="{w-right+40}" y="{top+14+dy}">{label}</text>')
    parts.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")
    return True


def verdict(value, goal, lower_is_better=True):
    if value is None:
        return "not measured"
    return "met" if (value <= goal if lower_is_better else value >= goal) else "not met"


def fmt(v, digits=0):
    return "—" if v is None else f"{v:,.{digits}f}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "performance.md"))
    ap.add_argument("--no-callgrind", action="store_true", help="timed figures only (minutes faster)")
    args = ap.parse_args()
    global BENCH
    BENCH = lambda name: os.path.join(os.path.abspath(args.build), "bench", name)

    crowds = crowd_figures()
    crowd, same_steering = crowds[CROWD_AS_SHIPPED], crowds[CROWD_SAME_STEERING]
    instr = None if args.no_callgrind else per_enemy_instructions()
    waves = None if args.no_callgrind else waves_instructions()
    lines = None if args.no_callgrind else cache_lines_per_enemy()
    resume = None if args.no_callgrind else routine_instructions()
    horde = horde_figures()
    horde_instr = None if args.no_callgrind else horde_instructions()
    window = horde_window()
    render = render_figures()
    shipped = render_figures("BM_BusyLevelShippedFrame/")
    render_instr = {} if args.no_callgrind else render_instructions()
    shipped_instr = {} if args.no_callgrind else render_instructions("BM_BusyLevelShippedFrame/")
    hud = hud_figures()
    chart = os.path.join(os.path.dirname(args.out), "performance-frame.svg")
    charted = svg_chart(crowd, chart)

    machine = subprocess.run(["uname", "-srm"], capture_output=True, text=True).stdout.strip()
    cores = os.cpu_count()
    load = open("/proc/loadavg").read().split()[0] if os.path.exists("/proc/loadavg") else "?"
    L = ["# Performance", "",
         f"Written by `make bench-report` (`tools/bench_report/bench_report.py`) on "
         f"{datetime.date.today().isoformat()}, {machine}, {cores} cores, load average {load} when it started. "
         "Timed figures move with the machine's load; instruction counts (callgrind) do not.", "",
         "## Enemies against the bare crowd", "",
         "`bench/bench_crowd`: N walkers on Level 1's navmesh, a DetourCrowd with the walker's agent settings and "
         "the level's crowd settings (its size, neighbour grid, avoidance, neighbour range) and nothing else, "
         "against the whole game frame with N shipped zombies on the same lines, timed in "
         f"interleaved blocks in one run (medians of the blocks), {CROWD_RUNS} runs (medians of the runs, and the "
         "range of the runs' ratios). Goal: full frame at most 1.5 × the bare crowd at every N.", "",
         "As the game ships, the level's walkers beyond its avoidanceRange (25 m) of the camera skip velocity "
         "sampling and beyond its steeringRange (25 m) head for their path's next corner looked up at most six "
         "frames apart, while every agent of the bare crowd samples and looks its corners up every frame; the second "
         "table has every walker steering so, the same steering on both sides.", "",
         "| enemies | bare crowd (µs) | full frame (µs) | ratio | runs' ratios | goal | still walking | run trace |",
         "|---:|---:|---:|---:|---|---|---:|---|"]
    for r in crowd:
        L.append(f"| {r['n']} | {fmt(r['crowd'])} | {fmt(r['full'])} | {r['ratio']:.2f} | "
                 f"{r['low']:.2f}–{r['high']:.2f} | ≤ 1.5 ({verdict(r['ratio'], 1.5)}) | {r['walking']:.0f} | "
                 f"{r['trace']} |")
    if not crowd:
        L.append("| — | bench_crowd did not run | | | | | | |")
    L += ["", "Every walker steering as the bare crowd's agents do (`BM_CrowdVsFullFrameSameSteering`):", "",
          "| enemies | bare crowd (µs) | full frame (µs) | ratio | runs' ratios |", "|---:|---:|---:|---:|---|"]
    for r in same_steering:
        L.append(f"| {r['n']} | {fmt(r['crowd'])} | {fmt(r['full'])} | {r['ratio']:.2f} | "
                 f"{r['low']:.2f}–{r['high']:.2f} |")
    if charted:
        L += ["", "![frame time against enemy count](performance-frame.svg)"]
    L += ["", "## Instructions (callgrind)", "",
          "| figure | value | goal | |", "|---|---:|---|---|"]
    if waves:
        L.append(f"| one enemy, one frame, at 300 (`bench_waves`: Level 1 with 300 walkers less Level 1 alone, "
                 f"over {waves['live']:.0f} live walkers × {WAVES_FRAMES} frames) | {fmt(waves['perEnemy'])} | "
                 f"≤ 15,000 | {verdict(waves['perEnemy'], 15000)} |")
    else:
        L.append("| one enemy, one frame, at 300 (`bench_waves`) | not measured | ≤ 15,000 | |")
    if instr:
        L.append(f"| one enemy, one frame, at 300, on `bench_crowd`'s lines (full frame at 300 less the level "
                 f"alone, over 300 × frames) | {fmt(instr['full'])} | (reference) | |")
        L.append(f"| one agent of the bare crowd, one update, at 300 | {fmt(instr['crowd'])} | (reference) | |")
        if instr["ratio"]:
            L.append(f"| full frame / bare crowd at 300, by instructions ({instr['fullTotal'] / 1e6:,.0f} M / "
                     f"{instr['crowdTotal'] / 1e6:,.0f} M) | {instr['ratio']:.2f} | ≤ 1.5 | "
                     f"{verdict(instr['ratio'], 1.5)} |")
    if lines:
        L.append(f"| cache lines one enemy brings in per frame past a 1 MB cache (this machine's L2), at 300; one "
                 f"agent of the bare crowd: {lines['runBareCrowd']:.1f} | {lines['runFullFrames']:.1f} | (reference) | |")
    L.append(f"| one scheduled routine resume (`bench_core` BM_RoutineResume/1000, body included) | "
             f"{fmt(resume, 1)} | ≤ 30 | {verdict(resume, 30)} |")
    L += ["", "## The horde", "",
          "`bench/bench_horde`: the Horde scene as shipped, its director hurried (240 a second) until N enemies are "
          "alive, the parked hero kept standing, then the whole frame on one core, "
          f"{HORDE_FRAMES} frames a run, {HORDE_REPEATS} runs. Goal: 2,000 enemies under 4 ms.", "",
          "| alive | frame (ms), median of the runs | best run | goal |", "|---:|---:|---:|---|"]
    for n in sorted(horde):
        goal = "< 4 ms (" + verdict(horde[n]["median"], 4) + ")" if n == 2000 else ""
        L.append(f"| {n} | {horde[n]['median']:.2f} | {horde[n]['best']:.2f} | {goal} |")
    if not horde:
        L.append("| — | bench_horde did not run | | |")
    if horde_instr:
        L.append(f"\nOne frame at 2,000 alive under callgrind: {horde_instr / 1e6:,.1f} M instructions "
                 f"({horde_instr / 2000:,.0f} per enemy).")
    L += ["", "In a window (`BM_HordeWindowFrame`, Xvfb when there is no display, llvmpipe): events, simulation, "
          "drawing and presenting at 1280 × 720, 1,000 alive, the field seen from high above the portal, the "
          "game's 60 fps cap lifted. Goal: at least 30 fps.", ""]
    if window:
        parts = (f"; the median simulation {window['simulate_ms']:.1f} ms, the median drawing and presenting "
                 f"{window['draw_ms']:.1f} ms" if "draw_ms" in window else "")
        L.append(f"{window['fps']:.1f} fps (median frame {window['frame_ms']:.1f} ms{parts}), {window['onScreen']:.0f} "
                 f"enemies on screen, {window['alive']:.0f} alive (goal ≥ 30 fps: {verdict(window['fps'], 30, False)}).")
    else:
        L.append("Not measured (no display and no Xvfb, or no GL).")
    L += ["", "## Rendering", "",
          "`bench/bench_render` BM_BusyLevelFrame on this machine's GL at 1280 × 720 (llvmpipe without a GPU). "
          f"Goal: 500 enemies at most 2 × the frame of 10, under 20 draw calls. Each case runs {RENDER_REPEATS} "
          "times, the cases interleaved; frames are the medians of the runs.", "",
          "| enemies | frame (ms) | draw calls |", "|---:|---:|---:|"]
    for n in sorted(render):
        L.append(f"| {n} | {render[n]['ms']:.2f} | {render[n]['draws']:.0f} |")
    if ratio_line := render_ratio_line(render, True):
        L.append(ratio_line)
        if instr_line := render_instructions_line(render_instr):
            L.append(instr_line)
    elif not render:
        L.append("| — | bench_render did not run (no GL here?) | |")
    if shipped:
        L += ["", "The same scene with the shipped walkers (`BM_BusyLevelShippedFrame`: Level 1's zombie, runner and "
              "archer as their templates draw them: eyes left out beyond 20 m, far figures beyond 30 m):", "",
              "| enemies | frame (ms) | draw calls | triangles |", "|---:|---:|---:|---:|"]
        for n in sorted(shipped):
            L.append(f"| {n} | {shipped[n]['ms']:.2f} | {shipped[n]['draws']:.0f} | {shipped[n]['triangles']:,.0f} |")
        if ratio_line := render_ratio_line(shipped, False):
            L.append(ratio_line)
            if instr_line := render_instructions_line(shipped_instr):
                L.append(instr_line)
    if hud:
        L += ["", "### The interface", "",
              "`bench/bench_ui`: the interface alone (the HUD of Level 1, paused, the shop), and the whole Level 1 "
              "picture with a wave running. Hidden, transparent, off-screen and covered elements are not drawn "
              "(`uiCulled`).", "",
              "| case | frame (ms) | triangles | left out |", "|---|---:|---:|---:|"]
        for r in hud:
            L.append(f"| {r['name'].split('/')[0]} | {r['real_time']:.2f} | {r.get('triangles', 0):,.0f} | "
                     f"{r.get('uiCulled', 0):.0f} |")
    L += ["", "## How to measure by hand", "",
          "```sh",
          "build/bench/bench_crowd                                   # ratios, timed",
          "valgrind --tool=callgrind --toggle-collect='*runEnemyFrames*' build/bench/bench_waves \\",
          "         --benchmark_filter='BM_Level1FrameWithEnemies/300/'  # and /0/; difference / (live x 300)",
          "valgrind --tool=callgrind --toggle-collect='*runFullFrames*' build/bench/bench_crowd \\",
          "         --benchmark_filter='BM_CrowdVsFullFrame/300/'    # and /0/; difference / (300 x 300)",
          "valgrind --tool=callgrind --cache-sim=yes --D1=1048576,16,64 --LL=33554432,16,64 \\",
          "         --toggle-collect='*runFullFrames*' build/bench/bench_crowd \\",
          "         --benchmark_filter='BM_CrowdVsFullFrame/300/'    # cache lines past 1 MB: (D1mr + D1mw) / (300 x 300)",
          "valgrind --tool=callgrind build/bench/bench_core --benchmark_filter='BM_RoutineResume/1000$'",
          "build/bench/bench_horde --benchmark_filter=BM_HordeFrame/ --benchmark_repetitions=3",
          "valgrind --tool=callgrind --toggle-collect='*runHordeFrames*' build/bench/bench_horde \\",
          "         --benchmark_filter='BM_HordeFrame/2000'      # over 120 frames",
          "xvfb-run -s '-screen 0 1280x720x24' build/bench/bench_horde --benchmark_filter=Window",
          "valgrind --tool=callgrind --toggle-collect='*drawMeasuredFrame*' build/bench/bench_render \\",
          "         --benchmark_filter='BM_BusyLevelFrame/500/' --benchmark_min_time=0.01  # one frame's main thread",
          "```", ""]
    L += [NOTES]
    with open(args.out, "w") as f:
        f.write("\n".join(L))
    log(f"wrote {args.out}" + (f" and {chart}" if charted else ""))


if __name__ == "__main__":
    main()
