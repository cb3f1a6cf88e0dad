import { describe, expect, it, vi } from 'vitest';
import type { Finding } from '../../engine/checks/finding';
import { cachedByKey, cachedByObject, identityCache, keepList, keepListsByKey, sameFinding } from './identityCache';

const finding = (id: string, fields: Partial<Finding> = {}): Finding => ({ id, rule: 'taper', severity: 'warning', title: 'Ramp too steep', detail: '', ...fields });

describe('sameFinding', () => {
  it.each<[string, Partial<Finding>, boolean]>([
    ['the same words', {}, true],
    ['another title', { title: 'Long run too long' }, false],
    ['another detail', { detail: 'From 40 to 60 km' }, false],
    ['another severity', { severity: 'critical' as const }, false],
  ])('with %s: %s', (_, fields, same) => {
    expect(sameFinding(finding('a'), finding('a', fields))).toBe(same);
  });
});

describe('keepList and keepListsByKey', () => {
  const a = { id: 'a' };
  const b = { id: 'b' };
  it.each([
    ['the same members', [a, b], true],
    ['another order', [b, a], false],
    ['one more', [a, b, a], false],
    ['one fewer', [a], false],
  ])('keeps the old list only with %s', (_, next, kept) => {
    const previous = [a, b];
    expect(keepList(previous, next) === previous).toBe(kept);
  });

  it('keeps a key’s list whose findings say the same, and takes the changed ones', () => {
    const previous = new Map([
      ['b1', [finding('x')]],
      ['b2', [finding('y')]],
    ]);
    const next = keepListsByKey(previous, new Map([
      ['b1', [finding('x')]],
      ['b2', [finding('y', { title: 'Changed' })]],
      ['b3', [finding('z')]],
    ]), sameFinding);
    expect(next.get('b1')).toBe(previous.get('b1'));
    expect(next.get('b2')?.[0].title).toBe('Changed');
    expect(next.get('b3')).toHaveLength(1);
  });
});

describe('identityCache', () => {
  it('hands each answer to the next keep', () => {
    const cache = identityCache(keepList<number[]>, []);
    const first = cache.keep([1, 2]);
    expect(cache.keep([1, 2])).toBe(first);
    expect(cache.keep([2])).toEqual([2]);
  });

  it('computes once per key, and once per object key', () => {
    const compute = vi.fn((key: string) => ({ key }));
    const byKey = cachedByKey(compute);
    expect(byKey('w1')).toBe(byKey('w1'));
    expect(compute).toHaveBeenCalledTimes(1);
    const list = [1];
    const byObject = cachedByObject((key: number[]) => ({ size: key.length }));
    expect(byObject(list)).toBe(byObject(list));
    expect(byObject([1])).not.toBe(byObject(list));
  });
});
