// The rectangles the browser test aims at, checked against the native game's own hit testing:
// the console's pointer answer names the widget under each point. Needs the native binary
// (WAVEGATE_NATIVE=build/app/wavegate); skipped without it.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { NativeConsole } from '../lib/NativeConsole.mjs';
import { screenRectOf, widgetChain } from '../lib/widgetRect.mjs';

const binary = process.env.WAVEGATE_NATIVE;

const SCREENS = [
    { width: 1280, height: 720 },
    { width: 2340, height: 1080 },
];
const WIDGETS = {
    MainMenu: ['MenuCanvas/StartButton', 'MenuCanvas/NextButton'],
    Level1: ['HUD/Joystick', 'HUD/ActionButton', 'HUD/StartWave', 'HUD/TrapChooser/Next'],
};

describe('widget rectangles against the native hit test', { skip: !binary && 'WAVEGATE_NATIVE not set' }, () => {
    for (const screen of SCREENS)
        it(`hits every widget the test touches at ${screen.width}x${screen.height}`, async () => {
            const game = await NativeConsole.start(binary, screen);
            try {
                for (const [scene, paths] of Object.entries(WIDGETS)) {
                    await game.send({ cmd: 'load', scene });
                    await game.send({ cmd: 'step', frames: 2 });
                    for (const path of paths) {
                        const [{ id }] = (await game.send({ cmd: 'find', object: path })).objects;
                        const r = screenRectOf(await widgetChain((q) => game.send(q), path), screen);
                        // The centre and two points a fifth in from the lower corners: edges may lie
                        // under a neighbour (the inventory over the joystick's field; on a 19.5:9
                        // screen the menu's Settings button over the top of New game).
                        const at = (fx, fy) => [r.minX + (r.maxX - r.minX) * fx, r.minY + (r.maxY - r.minY) * fy];
                        for (const [x, y] of [at(0.5, 0.5), at(0.2, 0.8), at(0.8, 0.8)]) {
                            const { over } = await game.send({ cmd: 'pointer', x, y, state: 'move' });
                            const hit = over && (await game.send({ cmd: 'find', object: over })).objects[0].path;
                            assert.ok(over === id || hit?.startsWith(path + '/'), `${scene} ${path} at (${x}, ${y}): over ${hit}`);
                        }
                    }
                }
                await game.send({ cmd: 'quit' });
            } finally {
                await game.close();
            }
        });
});
