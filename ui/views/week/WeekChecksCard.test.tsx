import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import type { Finding } from '../../engine/checks/finding';
import { WeekChecksCard } from './WeekChecksCard';

const finding = (id: string, title: string, withFix = false): Finding => ({
  id,
  rule: 'hard-after-hard',
  severity: 'warning',
  title,
  detail: 'Two hard days in a row.',
  ...(withFix ? { sessionId: `s-${id}`, action: { kind: 'move', label: 'Move it', sessionId: `s-${id}`, toDate: '2026-03-12' } } : {}),
});

function Card({ findings }: { findings: Finding[] }) {
  const [ignored, setIgnored] = useState<ReadonlySet<string>>(new Set());
  return (
    <WeekChecksCard
      findings={findings}
      blockFindings={[]}
      ignored={ignored}
      showIgnored={false}
      onToggleShowIgnored={vi.fn()}
      onSetIgnored={(id, on) => setIgnored((now) => (on ? new Set([...now, id]) : now))}
      onApplyFix={vi.fn()}
      onSelect={vi.fn()}
      onOpenBlock={vi.fn()}
    />
  );
}

describe('the week checks', () => {
  it('hands the focus from an ignored finding to the "Ignore" now in its place, never to a fix, then to the one before, then to the heading', () => {
    render(<Card findings={[finding('a', 'First', true), finding('b', 'Second', true), finding('c', 'Third', true)]} />);
    const ignore = (index: number) => {
      const button = screen.getAllByRole('button', { name: 'Ignore' })[index];
      button.focus();
      fireEvent.click(button);
    };
    ignore(1);
    expect(document.activeElement).toBe(screen.getAllByRole('button', { name: 'Ignore' })[1]);
    expect(screen.queryByText('Second')).toBeNull();
    ignore(1);
    expect(document.activeElement).toBe(screen.getAllByRole('button', { name: 'Ignore' })[0]);
    ignore(0);
    expect(document.activeElement).toBe(screen.getByRole('heading', { name: 'Week checks' }));
  });
});
