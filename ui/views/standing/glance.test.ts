import { describe, expect, it } from 'vitest';
import { rangeText } from './glance';

describe('rangeText', () => {
  it.each([
    ['39:12', '39:40', '39:12–39:40'],
    ['39:40', '39:40', '39:40'],
  ])('%s and %s read %s', (lo, hi, text) => {
    expect(rangeText(lo, hi)).toBe(text);
  });
});
