import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { LevelBadge } from './LevelBadge';
import { MethodLink } from './MethodLink';
import { MethodsContext } from './methodsContext';
import { RuleLink } from './RuleLink';

describe('MethodLink', () => {
  it('opens its card with the values it was given', () => {
    const open = vi.fn();
    render(
      <MethodsContext.Provider value={open}>
        <MethodLink method="taper" values={{ last: 30, peak: 70, cut: 57 }}>
          57 %
        </MethodLink>
      </MethodsContext.Provider>,
    );
    fireEvent.click(screen.getByRole('button', { name: '57 %' }));
    expect(open).toHaveBeenCalledWith('taper', { last: 30, peak: 70, cut: 57 });
  });

  it('shows the content plain for an id that names no card', () => {
    const { container } = render(
      <MethodLink method="no-such-card">
        <b>42</b>
      </MethodLink>,
    );
    expect(screen.queryByRole('button')).toBeNull();
    expect(container.innerHTML).toBe('<b>42</b>');
  });

  it('does nothing outside a provider', () => {
    render(<MethodLink method="vdot">51</MethodLink>);
    fireEvent.click(screen.getByRole('button', { name: '51' }));
    expect(screen.queryByRole('complementary')).toBeNull();
  });
});

describe('RuleLink', () => {
  it.each([
    ['hard-after-hard', 'Why: Hard and easy days · Published model or practice', 'hard-easy'],
    ['taper-depth', 'Why: Taper · Research', 'taper'],
    ['edit-volume', 'Why: Edited volume · Definition', 'edit-volume'],
    ['block-ramp', 'Why: Block settings vs type · Paceloom heuristic', 'block-settings'],
  ])('explains rule %s', (rule, text, id) => {
    const open = vi.fn();
    const { container } = render(
      <MethodsContext.Provider value={open}>
        <RuleLink rule={rule} />
      </MethodsContext.Provider>,
    );
    const line = container.querySelector('.rule-link');
    expect(line?.textContent).toBe(text);
    fireEvent.click(screen.getByRole('button'));
    expect(open).toHaveBeenCalledWith(id, undefined);
  });

  it('shows nothing for a rule no card lists', () => {
    const { container } = render(<RuleLink rule="no-such-rule" />);
    expect(container.innerHTML).toBe('');
  });
});

describe('LevelBadge', () => {
  it.each([
    ['A', 'A · Research', 'Backed by peer-reviewed research: a study, a meta-analysis or a validated model.'],
    ['B', 'B · Published model or practice', 'A published model, a coaching book or vendor documentation. Widely used, not necessarily validated.'],
    ['C', 'C · Paceloom heuristic', "Paceloom's own rule or calibration, with no published source. The decision log gives the reasoning."],
    ['def', 'Definition', 'A plain count, sum or average.'],
  ] as const)('reads level %s as %j with its note', (level, text, note) => {
    render(<LevelBadge level={level} />);
    const badge = screen.getByText(text);
    expect(badge.className).toBe(`level-badge level-${level}`);
    expect(badge.getAttribute('title')).toBe(note);
  });
});
