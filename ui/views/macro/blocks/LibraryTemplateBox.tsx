import type { Block } from '../../../engine/types';
import { type BlockEdit, defaultsLine, type LibraryDefaults, usesDefaults, withDefaults } from './blockEditing';

/** The library's template for the block's kind, and a way back to its length, volumes and cutbacks. */
export function LibraryTemplateBox({ copy, defaults, onEdit }: { copy: Block; defaults: LibraryDefaults; onEdit: BlockEdit }) {
  const using = usesDefaults(copy, defaults.suggestion);
  return (
    <div className="library-template">
      <div>
        <strong>{defaults.entry.name}</strong> · from the library
      </div>
      <div className="small muted">{defaults.entry.description}</div>
      <div className="small">{defaultsLine(defaults)}</div>
      <button type="button" disabled={using} onClick={() => onEdit((c) => withDefaults(c, defaults.suggestion))}>
        {using ? 'Using defaults' : 'Use these'}
      </button>
    </div>
  );
}
