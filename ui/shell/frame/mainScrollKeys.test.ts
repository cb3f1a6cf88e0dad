import { describe, expect, it } from 'vitest';
import { mainScrollTop } from './mainScrollKeys';

describe('mainScrollTop', () => {
  const at = { top: 1000, page: 800, end: 3000 };
  it.each([
    ['PageDown', false, at, 1700],
    ['PageUp', false, at, 300],
    [' ', false, at, 1700],
    [' ', true, at, 300],
    ['ArrowDown', false, at, 1040],
    ['ArrowUp', false, at, 960],
    ['Home', false, at, 0],
    ['End', false, at, 3000],
    ['PageDown', false, { top: 2800, page: 800, end: 3000 }, 3000],
    ['PageUp', false, { top: 200, page: 800, end: 3000 }, 0],
    ['PageDown', false, { top: 0, page: 60, end: 3000 }, 40],
    ['ArrowLeft', false, at, null],
    ['Enter', false, at, null],
  ])('%j (shift %s) from %j goes to %s', (key, shiftKey, from, expected) => {
    expect(mainScrollTop({ key, shiftKey }, from)).toBe(expected);
  });
});
