// Where a source's link leads and how its button reads. Only sources with a DOI or a well-known, stable
// address have a link; the data decides which.
import { doiResolver } from '../platform/buildConstants';
import type { MethodSource } from './types';

export interface SourceLinkTarget {
  readonly href: string;
  /** "doi:<doi>", or the address without its web scheme. */
  readonly text: string;
}

/** The DOI at the resolver, else the source's address, else none. */
export function sourceLink(source: MethodSource): SourceLinkTarget | null {
  if (source.doi) {
    // Each part of the DOI is escaped so that no character of it can end the path (a "?" or "#").
    const path = source.doi.split('/').map(encodeURIComponent).join('/');
    return { href: doiResolver + path, text: `doi:${source.doi}` };
  }
  if (source.url) return { href: source.url, text: source.url.replace(/^https?:\/\//, '') };
  return null;
}
