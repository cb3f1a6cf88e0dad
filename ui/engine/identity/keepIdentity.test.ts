import { describe, expect, it, vi } from 'vitest';
import { activityFromRow } from '../activities/activity';
import { makeRow } from '../activities/activityFixtures';
import type { Finding } from '../checks/finding';
import { cachedByKey, cachedByObject, identityCache, keepActivities, keepEqual, keepFindings, keepList, keepListsByKey, sameFinding } from './keepIdentity';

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

describe('keepFindings', () => {
  const previous = [finding('a'), finding('b')];

  it('keeps last time’s list when every finding says the same', () => {
    expect(keepFindings(previous, [finding('a'), finding('b')])).toBe(previous);
  });

  it.each([
    ['a changed title', [finding('a'), finding('b', { title: 'Long run too long' })], [true, false]],
    ['a new finding', [finding('a'), finding('b'), finding('c')], [true, true, false]],
    ['one gone', [finding('b')], [true]],
  ])('with %s, a new list that reuses the unchanged findings', (_, fresh, reused) => {
    const kept = keepFindings(previous, fresh);
    expect(kept).not.toBe(previous);
    expect(kept).toEqual(fresh);
    expect(kept.map((item) => previous.includes(item))).toEqual(reused);
  });
});

describe('keepEqual', () => {
  it.each<[string, unknown, unknown, boolean]>([
    ['an equal record', { hr_max: '188' }, { hr_max: '188' }, true],
    ['a changed record', { hr_max: '188' }, { hr_max: '190' }, false],
    ['a map with the same entries', new Map([['w1', { km: 40 }]]), new Map([['w1', { km: 40 }]]), true],
    ['a map with another entry', new Map([['w1', { km: 40 }]]), new Map([['w2', { km: 40 }]]), false],
    ['a set with the same members', new Set(['rule:x']), new Set(['rule:x']), true],
    ['an emptied set', new Set(['rule:x']), new Set(), false],
    ['a map that is gone', new Map([['a', 1]]), null, false],
  ])('with %s: keeps the old one %s', (_, previous, next, kept) => {
    expect(keepEqual(previous, next) === previous).toBe(kept);
  });
});

describe('keepActivities', () => {
  const run = (id: string, fields = {}) => activityFromRow(makeRow({ id, ...fields }));
  const shown = () => [run('a', { hr_zones_s: [60, 120] }), run('b'), run('c')];

  it('keeps the old list when every activity read back the same', () => {
    const previous = shown();
    expect(keepActivities(previous, shown())).toBe(previous);
  });

  it('takes a changed activity and keeps the objects of the others', () => {
    const previous = shown();
    const loaded = [run('a', { hr_zones_s: [60, 121] }), run('b'), run('c'), run('d')];
    const kept = keepActivities(previous, loaded) ?? [];
    expect(kept).not.toBe(previous);
    expect(kept.map((activity) => activity.id)).toEqual(['a', 'b', 'c', 'd']);
    expect(kept[0]).toBe(loaded[0]);
    expect(kept[1]).toBe(previous[1]);
    expect(kept[2]).toBe(previous[2]);
  });

  it.each([
    ['a removed activity', () => [run('a', { hr_zones_s: [60, 120] }), run('c')]],
    ['a new order', () => [run('b'), run('a', { hr_zones_s: [60, 120] }), run('c')]],
  ])('gives a new list for %s', (_name, loaded) => {
    const previous = shown();
    expect(keepActivities(previous, loaded())).not.toBe(previous);
  });

  it('takes the first load as it is', () => {
    const loaded = shown();
    expect(keepActivities(null, loaded)).toBe(loaded);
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
