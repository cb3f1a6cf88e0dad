import { describe, expect, it } from 'vitest';
import { type Box, scrollClearOfBars } from './stickyBars';

const box = (top: number, bottom: number, left = 0, right = 800): Box => ({ top, bottom, left, right });
// The section bar stuck at the top of the window, and under the bar of views in one column.
const sectionBar = box(0, 39);
const sectionBarNarrow = box(57, 96);
const banner = box(0, 40);
const bannerAbove = box(40, 79);

describe('scrollClearOfBars', () => {
  it.each([
    ['no bar', box(10, 35), [], 0],
    ['a control below the bar with its ring', box(42, 67), [sectionBar], 0],
    ['a control whose ring the bar cuts', box(40, 65), [sectionBar], -7],
    ['a control wholly under the bar', box(10, 35), [sectionBar], -37],
    ['a control half under the bar', box(30, 60), [sectionBar], -17],
    ['a text field brought in by its caret, its top above the window', box(-6, 25), [sectionBar], -53],
    ['a control under the lower of two bars', box(50, 75), [banner, bannerAbove], -37],
    ['a control under the upper of two bars', box(5, 30), [banner, bannerAbove], -82],
    ['a control out of view above the bars', box(30, 57), [sectionBarNarrow], 0],
    ['an empty bar (no banner) above the stuck one', box(30, 57), [box(0, 0), sectionBarNarrow], 0],
    ['a bar beside the control', box(10, 35, 600, 700), [box(0, 39, 0, 500)], 0],
    ['a control taller than the room below the bars', box(20, 2000), [sectionBar], -27],
  ])('%s', (_, focused, bars, expected) => {
    expect(scrollClearOfBars(focused, bars)).toBe(expected);
  });
});
