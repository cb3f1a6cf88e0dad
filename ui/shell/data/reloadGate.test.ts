import { describe, expect, it } from 'vitest';
import { ReloadGate } from './reloadGate';

describe('ReloadGate', () => {
  it('applies a reload that no write overlapped', () => {
    const gate = new ReloadGate();
    gate.writeStarted();
    gate.writeEnded();
    expect(gate.reloadFinished(gate.reloadStarted())).toBe('apply');
  });

  it('drops a reload that a whole write overlapped and asks for a fresh one at once', () => {
    const gate = new ReloadGate();
    const ticket = gate.reloadStarted();
    gate.writeStarted();
    expect(gate.writeEnded()).toBe(false);
    expect(gate.reloadFinished(ticket)).toBe('retry');
  });

  it('waits for running writes before the fresh reload', () => {
    const gate = new ReloadGate();
    gate.writeStarted();
    const ticket = gate.reloadStarted();
    gate.writeStarted();
    expect(gate.reloadFinished(ticket)).toBe('drop');
    expect(gate.writeEnded()).toBe(false);
    expect(gate.writeEnded()).toBe(true);
  });

  it('drops a reload that started while a write ran, even when the write is still the same', () => {
    const gate = new ReloadGate();
    gate.writeStarted();
    expect(gate.reloadFinished(gate.reloadStarted())).toBe('drop');
    expect(gate.writeEnded()).toBe(true);
    expect(gate.reloadFinished(gate.reloadStarted())).toBe('apply');
  });

  it('lets the reload started last win and hides the failure of an older one', () => {
    const gate = new ReloadGate();
    const older = gate.reloadStarted();
    const newer = gate.reloadStarted();
    expect(gate.reloadFinished(newer)).toBe('apply');
    expect(gate.reloadFinished(older)).toBe('drop');
    expect(gate.reloadFailed(older)).toBe(false);
    expect(gate.reloadFailed(gate.reloadStarted())).toBe(true);
  });

  it('applies both of two overlapping reloads that finish in the order they started', () => {
    const gate = new ReloadGate();
    const older = gate.reloadStarted();
    const newer = gate.reloadStarted();
    expect(gate.reloadFinished(older)).toBe('apply');
    expect(gate.reloadFinished(newer)).toBe('apply');
  });
});
