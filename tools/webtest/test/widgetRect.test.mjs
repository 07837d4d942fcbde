// The widget rectangles the touches aim at, against the buttons as the native game draws them at
// 1280x720 (read off its screenshot), and on a wider phone screen.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { screenRectOf } from '../lib/widgetRect.mjs';

const canvas = { referenceResolution: [1920, 1080], matchWidthOrHeight: 0.5, sortOrder: 0 };
const rt = (anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition) => ({ anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition });
const onCanvas = (rect, scale = [1, 1, 1]) => [{ rect, canvas: null, scale }, { rect: rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), canvas, scale: [1, 1, 1] }];

function near(actual, expected, what) {
    for (const k of Object.keys(expected)) assert.ok(Math.abs(actual[k] - expected[k]) < 1, `${what}.${k}: ${actual[k]} vs ${expected[k]}`);
}

describe('screenRectOf', () => {
    it('places the menu and level buttons where the game draws them', () => {
        const screen = { width: 1280, height: 720 };
        for (const [what, rect, expected] of [
            ['New game', rt([1, 0.5], [1, 0.5], [0.5, 0.5], [500, 150], [-360, 255]), { minX: 873, maxX: 1207, minY: 140, maxY: 240 }],
            ['hero arrow', rt([0.5, 0], [0.5, 0], [0.5, 0.5], [160, 160], [240, 165]), { minX: 747, maxX: 853, minY: 557, maxY: 663 }],
            ['joystick field', rt([0, 0], [0, 0], [0, 0], [760, 620], [60, 40]), { minX: 40, maxX: 547, minY: 280, maxY: 693 }],
            ['start wave', rt([0.5, 1], [0.5, 1], [0.5, 0.5], [460, 150], [0, -250]), { minX: 487, maxX: 793, minY: 117, maxY: 217 }],
            ['action', rt([1, 0], [1, 0], [0.5, 0.5], [240, 240], [-220, 200]), { minX: 1053, maxX: 1213, minY: 507, maxY: 667, centerX: 1133, centerY: 587 }],
        ])
            near(screenRectOf(onCanvas(rect), screen), expected, what);
    });

    it('blends the width and height fits on another aspect', () => {
        // 2400x1080: width fit 1.25, height fit 1, halfway in log space is sqrt(1.25).
        const s = Math.sqrt(1.25);
        const r = screenRectOf(onCanvas(rt([1, 0], [1, 0], [0.5, 0.5], [240, 240], [-220, 200])), { width: 2400, height: 1080 });
        near(r, { maxX: 2400 - 100 * s, minX: 2400 - 340 * s, maxY: 1080 - 80 * s, minY: 1080 - 320 * s }, 'action');
    });

    it('nests a child in its parent and scales it about its pivot', () => {
        const screen = { width: 1920, height: 1080 };
        const panel = { rect: rt([0, 1], [0, 1], [0, 1], [400, 200], [100, -50]), canvas: null, scale: [1, 1, 1] };
        // Stretched over the panel's right half, less 20 units, at half scale about its own centre.
        const child = { rect: rt([0.5, 0], [1, 1], [0.5, 0.5], [-20, -20], [0, 0]), canvas: null, scale: [0.5, 0.5, 1] };
        const r = screenRectOf([child, panel, ...onCanvas(null).slice(1)], screen);
        // The panel spans x 100..500, canvas y 830..1030 (screen 50..250); the child's box is 180x180
        // centred at (400, 930) before scaling, 90x90 after.
        near(r, { minX: 355, maxX: 445, minY: 105, maxY: 195 }, 'child');
    });

    it('uses plain pixels when there is no canvas', () => {
        const r = screenRectOf([{ rect: rt([0, 0], [0, 0], [0, 0], [10, 20], [5, 5]), canvas: null, scale: [1, 1, 1] }], { width: 100, height: 50 });
        near(r, { minX: 5, maxX: 15, minY: 25, maxY: 45 }, 'rect');
    });
});
